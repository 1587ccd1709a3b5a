/*
 * Keeps each trail as a row of draw handles, one for the head and one per copy. An operation runs
 * on the head at once through Queue and is stored with the trail's frame number. Update then looks
 * up, for each copy, the commands stored that copy's distance in frames ago and applies them.
 * TrailSet has to make a trail before operations on it have an effect, and Update has to run once
 * per frame for the copies to follow.
 */
#include "layers/files/zmb_file.h"

#include <algorithm>
#include <climits>

#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "platform/reporter.h"
#include "platform/sj.h"

void ZZmbFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  LoadFile(fileName);
  LoadCellDefinitions(m_File, *m_Cells, 0);
}

void ZZmbFile::DrawReserve(int count) {
  if (m_Cells == nullptr) return;
  const int last = std::min(count, ZCellControl::kMaxDrawHandle + 1);
  for (int i = 0; i < last; ++i) {
    // A trail already made keeps its settings and history; only the gaps get the default of two
    // copies.
    if (static_cast<size_t>(i) < m_Trails.size() && m_Trails[static_cast<size_t>(i)].m_Head >= 0) continue;
    TrailSet(i, 2, 25, 3, false);
    // The handles ran out: the rest would fail the same way.
    if (m_Trails[static_cast<size_t>(i)].m_Head < 0) break;
  }
}

void ZZmbFile::TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) {
  if (m_Cells == nullptr) return;
  if (trail < 0) {
    ReportErrorF("%s", "不適切なアニメ・ハンドルが指定されています."_sj);
    return;
  }
  if (trail > ZCellControl::kMaxDrawHandle) {
    ReportErrorF("%s(%d)", "描画ハンドル番号が大きすぎます."_sj, trail);
    return;
  }
  if (static_cast<size_t>(trail) >= m_Trails.size()) m_Trails.resize(static_cast<size_t>(trail) + 1);
  Trail& t = m_Trails[static_cast<size_t>(trail)];
  // Remaking a trail drops its old handles, history and frame count first. Its head is back at -1
  // before the loop below, so the loop skips it.
  if (t.m_Head >= 0) {
    m_Cells->DrawDeleteByKey(trail);
    t = Trail();
    // Later handles moved down.
    for (Trail& other : m_Trails) {
      if (other.m_Head >= 0) other.m_Head = m_Cells->DrawFindId(other.m_HeadId);
    }
  }
  // A negative count of copies or delay would leave no frame of history.
  copies = std::max(copies, 0);
  delay = std::max(delay, 0);
  // The head is counted too. INT_MAX copies stay at INT_MAX, since adding one would overflow.
  const int count = copies < INT_MAX ? copies + 1 : INT_MAX;
  const int head = m_Cells->DrawAdd(count, trail);
  // Without handles the slot stays unmade: Find returns nullptr for it and Update passes it by.
  if (head < 0) return;
  t.m_Head = head;
  t.m_HeadId = m_Cells->DrawGetId(head);
  t.m_Count = count;
  t.m_Step = int64_t{delay} + 1;
  t.m_Order = order;
  t.m_Alpha.resize(static_cast<size_t>(count));
  // Each place takes alphaPercent of the one before, with the fraction dropped: at 25 percent the
  // head has 255, then 63, then 15. The clamp keeps a percentage above 100 from growing past int.
  int64_t alpha = 255;
  for (int i = 0; i < count; ++i) {
    t.m_Alpha[static_cast<size_t>(i)] = static_cast<int>(alpha);
    alpha = std::clamp<int64_t>(alpha * alphaPercent / 100, INT_MIN, INT_MAX);
  }
}

// The pointer leads into m_Trails, so it holds only until TrailSet makes the table grow.
ZZmbFile::Trail* ZZmbFile::Find(int trail) {
  if (m_Cells == nullptr) return nullptr;
  if (trail < 0) {
    ReportErrorF("%s", "不適切なアニメ・ハンドルが指定されています."_sj);
    return nullptr;
  }
  if (static_cast<size_t>(trail) >= m_Trails.size()) return nullptr;
  Trail& t = m_Trails[static_cast<size_t>(trail)];
  return t.m_Head >= 0 ? &t : nullptr;
}

// Performs one command on one handle, for the head and the copies alike. Commands that choose an
// animation also set the alpha of that place in the trail again.
void ZZmbFile::Apply(const Command& command, int h, int alpha) {
  switch (command.m_Kind) {
    case kAnimSet:
      m_Cells->AnimSet(h, command.m_Value);
      m_Cells->DrawSetAlpha(h, alpha);
      break;
    case kAnimRequest:
      m_Cells->AnimRequest(h, command.m_Value);
      m_Cells->DrawSetAlpha(h, alpha);
      break;
    case kAnimPlay:
      m_Cells->AnimSet(h, command.m_Value);
      m_Cells->DrawSetAlpha(h, alpha);
      m_Cells->AnimStart(h);
      break;
    case kAnimSetPos: m_Cells->AnimSetPos(h, command.m_X, command.m_Y); break;
    case kDrawSetSize: m_Cells->DrawSetSize(h, command.m_X, command.m_Y); break;
    case kDrawResetSize: m_Cells->DrawResetSize(h); break;
    case kAnimStart: m_Cells->AnimStart(h); break;
    case kAnimStop: m_Cells->AnimStop(h); break;
    case kAnimSuspend: m_Cells->AnimSuspend(h); break;
    default: break;
  }
}

void ZZmbFile::Queue(int trail, const Command& command) {
  Trail* t = Find(trail);
  if (t == nullptr) return;
  Apply(command, t->Handle(0), t->m_Alpha[0]);
  // Frame numbers only grow, so the list stays sorted for the search in Update. A trail without
  // copies stores nothing, as no handle would replay it.
  if (t->m_Count > 1) t->m_History.emplace_back(t->m_Frame, command);
}

void ZZmbFile::Update() {
  if (m_Cells == nullptr) return;
  for (Trail& t : m_Trails) {
    if (t.m_Head < 0) continue;
    for (int i = 1; i < t.m_Count; ++i) {
      // With a delay of 3 the step is 4: a command stored in frame 10 reaches copy 1 in frame 14
      // and copy 2 in frame 18.
      const int64_t frame = t.m_Frame - i * t.m_Step;
      if (frame < 0) break;
      auto it = std::lower_bound(t.m_History.begin(), t.m_History.end(), frame,
                                 [](const std::pair<int64_t, Command>& e, int64_t f) { return e.first < f; });
      for (; it != t.m_History.end() && it->first == frame; ++it) {
        Apply(it->second, t.Handle(i), t.m_Alpha[static_cast<size_t>(i)]);
      }
    }
    ++t.m_Frame;
    // What the last copy has replayed is not needed again.
    const int64_t oldest = t.m_Frame - (t.m_Count - 1) * t.m_Step;
    while (!t.m_History.empty() && t.m_History.front().first < oldest) t.m_History.pop_front();
  }
}

void ZZmbFile::AnimSet(int trail, int anime) { Queue(trail, {kAnimSet, anime, 0, 0}); }
void ZZmbFile::AnimRequest(int trail, int anime) { Queue(trail, {kAnimRequest, anime, 0, 0}); }
void ZZmbFile::AnimPlay(int trail, int anime) { Queue(trail, {kAnimPlay, anime, 0, 0}); }
void ZZmbFile::AnimSetPos(int trail, int x, int y) { Queue(trail, {kAnimSetPos, 0, x, y}); }
void ZZmbFile::DrawSetSize(int trail, int w, int h) { Queue(trail, {kDrawSetSize, 0, w, h}); }
void ZZmbFile::DrawResetSize(int trail) { Queue(trail, {kDrawResetSize, 0, 0, 0}); }
void ZZmbFile::AnimStart(int trail) { Queue(trail, {kAnimStart, 0, 0, 0}); }
void ZZmbFile::AnimStop(int trail) { Queue(trail, {kAnimStop, 0, 0, 0}); }
void ZZmbFile::AnimSuspend(int trail) { Queue(trail, {kAnimSuspend, 0, 0, 0}); }

bool ZZmbFile::AnimIsPlaying(int trail) {
  Trail* t = Find(trail);
  return t != nullptr && m_Cells->AnimIsPlaying(t->Handle(0));
}
