/*
 * Plays a text out on its page: each Update first settles back log and button requests, then acts
 * on the state kept in m_Page. Typing takes items from m_Control through StepItem, which puts
 * letters, ends lines and carries out events; an item that must hold the page sets a waiting,
 * scrolling or choice state, and a later Update leads back to typing. The back log runs through
 * the same steps, with IsViewing choosing the branches that differ. Load comes first, and
 * StartInput starts typing once the cells and a text are there.
 */
#include "text/windows/ztx_file.h"

#include <algorithm>

#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/frame_input.h"
#include "platform/error_logger.h"
#include "script/engine_state.h"
#include "script/services_sound.h"
#include "text/back_log.h"
#include "text/text_services.h"

namespace {

bool IsViewing() { return zvn::TextBackLog().IsViewing(); }

bool IsLeftPush() {
  const ZEngineInput* input = zvn::GetFrameInput();
  return input != nullptr && input->IsLeftPush();
}

bool IsRightPush() {
  const ZEngineInput* input = zvn::GetFrameInput();
  return input != nullptr && input->IsRightPush();
}

bool IsSkipPress() {
  const ZEngineInput* input = zvn::GetFrameInput();
  return input != nullptr && input->IsSkipPress();
}

// Positive steps page forward in the back log, negative ones open it; without frame input the
// wheel counts as still.
int WheelStep() {
  const ZEngineInput* input = zvn::GetFrameInput();
  return input != nullptr ? input->GetWheelStep() : 0;
}

// At least 1, because UpdateTyping and UpdateScrolling divide by it.
int FramePeriod() { return std::max(1, zvn::GetTextHost().GetFramePeriod()); }

// A text, its pages and the back log are finite, but a corrupt page must
// not hold a frame for ever.
constexpr int kMaxStepsPerFrame = 1 << 20;

}  // namespace

void ZZtxFile::Load(const std::string& fileName) {
  if (!LoadPage(fileName, false)) return;
  MakeButtons(false);
  SyncSystemButtons();
  AttachLabels();
}

// Without cells or text the call changes nothing, so the page's state stays as it was.
void ZZtxFile::StartInput() {
  if (m_Cells == nullptr || m_Control.IsEmpty()) return;
  m_Page.m_State = ZTextPage::kTyping;
  m_Page.m_ChoiceHeight = 0;
  m_Page.m_VoiceFlag = false;
  m_Cells->ButtonEnableInput(true);
  SyncSystemButtons();
}

void ZZtxFile::PutText(const char* text, int option) { m_Control.SetText(text != nullptr ? text : "", option, true); }

void ZZtxFile::AnimPlayAt(int handle, int anime, int x, int y) {
  if (m_Cells == nullptr) return;
  m_Cells->AnimSet(handle, anime);
  m_Cells->AnimSetPos(handle, x, y);
  m_Cells->AnimStart(handle);
}

// Needs m_Cells to be set; Update returns before reaching this when it is not.
int ZZtxFile::ButtonResult() const { return m_Cells->GetButtonState().m_Result; }

// --- engine flags and system buttons ---

void ZZtxFile::SyncSystemButtons() {
  if (m_Cells == nullptr) return;
  ZTextHost& host = zvn::GetTextHost();
  const int changed = m_Cells->GetButtonState().m_LastChanged;
  // The engine follows a button the user just changed; otherwise the
  // button follows the engine.
  const auto sync = [this, changed](int button, bool engine, auto follow) {
    if (m_Cells->ButtonFind(button) < 0) return;
    const bool checked = m_Cells->ButtonGetCheck(button);
    // Past this point button and engine disagree, so functions 33 and 37 below can ignore the
    // checked value they are handed.
    if (checked == engine) return;
    if (changed == button)
      follow(checked);
    else
      m_Cells->ButtonSetCheck(button, engine);
  };
  sync(33, host.IsSkipRead(), [&host](bool) { host.RunSystemFunction(33); });
  // Buttons 22 and 23 show one flag from opposite sides: in full screen 23 is checked and 22 is
  // not, and a user checking 22 requests full screen off.
  sync(22, !host.IsFullScreen(), [&host](bool checked) { host.RequestFullScreen(!checked); });
  sync(23, host.IsFullScreen(), [&host](bool checked) { host.RequestFullScreen(checked); });
  sync(37, host.IsAutoMode(), [&host](bool) { host.RunSystemFunction(37); });
}

// Number 35 is handled here because it rewinds this page's own m_Control; the host gets the other
// numbers.
void ZZtxFile::RunSystemFunction(int number) {
  if (number == 35)
    OpenBackLog();
  else
    zvn::GetTextHost().RunSystemFunction(number);
}

// More than a query: in auto mode it also counts m_Wait down, so it should run once per Update. It
// does that only in the two click waits, as Update itself counts down a timed wait.
bool ZZtxFile::IsAdvanceRequested() {
  ZTextHost& host = zvn::GetTextHost();
  // A click that has just started a click skip is ignored here for one Update, so it does not also
  // turn the page. Skip mode 2 passes the wait as well, while mode 1 just hurries the letters up
  // to it.
  if ((ButtonResult() == -3 && !m_Page.m_IgnoreOutsideClick) || IsSkipPress() || host.IsFastForward() || m_Page.m_ClickSkip == 2) return true;
  if (!IsViewing()) {
    if (m_Page.m_SkipActive) return true;
    if (host.IsAutoMode() &&
        (m_Page.m_State == ZTextPage::kClickWait || m_Page.m_State == ZTextPage::kPageEndWait)) {
      m_Page.m_Wait = SaturateInt(0LL + m_Page.m_Wait - zvn::GetFrameTime());
      // The wait has to drop below 0: from 500 with a frame time of 16 it is 4 after 31 calls and
      // -12 on the 32nd. A voice started by the text holds the page until it has finished.
      if (m_Page.m_Wait < 0 && !(m_Page.m_VoiceFlag && host.Voice().IsPlay())) return true;
    }
  } else if (WheelStep() > 0) {
    return true;
  }
  return host.IsNextMessageRequested();
}

// A click skip, once on, lasts until a wait is passed, a choice is made or the page restarts. A
// push during a pause that leads to scrolling starts none.
void ZZtxFile::UpdateClickSkip() {
  if (m_Page.m_ClickSkip != 0) return;
  if (m_Page.m_State == ZTextPage::kTimedWait && m_Page.m_AfterWait > 0) return;
  const int mode = m_Control.GetLayout().m_ClickSkipMode;
  if (IsLeftPush() && mode > 0) {
    m_Page.m_ClickSkip = mode;
    m_Page.m_ClickSkipClick = true;
  }
}

// Works out m_SkipActive anew, so it must run before IsAdvanceRequested reads it. A left push
// while read text is being skipped calls function 33 and leaves skipping off for this frame.
void ZZtxFile::UpdateSkipRead() {
  ZTextHost& host = zvn::GetTextHost();
  m_Page.m_SkipActive = false;
  if (m_Control.GetLayout().m_PageOption != 0 && host.IsSkipRead()) {
    if (IsLeftPush())
      host.RunSystemFunction(33);
    else
      m_Page.m_SkipActive = true;
  }
  host.SetSkipStop(m_Page.m_SkipActive);
}

// --- stepping ---

void ZZtxFile::StepUntilStop() {
  // Reaching the limit leaves the state alone, so a page still typing goes on from the same item
  // in the next Update.
  for (int i = 0; i < kMaxStepsPerFrame; ++i)
    if (StepItem()) return;
}

// True ends the stepping for this frame, which need not mean that the page waits: after a sound
// event, for example, the state is still kTyping and the next Update goes on.
bool ZZtxFile::StepItem() {
  m_Control.NextItem();
  const ZTextItem& item = m_Control.GetCurrentItem();
  const bool viewing = IsViewing();
  switch (item.m_Kind) {
    case ZTextItem::kLetter:
      if (viewing) {
        // The colour is changed on a copy, since item refers to the control's own current item.
        ZTextItem shown = item;
        shown.m_Draw.m_Color = shown.m_Draw.m_SecondColor = m_Page.m_HistoryColour;
        PutLetter(shown);
      } else {
        PutLetter(item);
      }
      break;
    case ZTextItem::kLineEnd:
    case ZTextItem::kTextEnd:
      return StepLineEnd(viewing);
    case ZTextItem::kTerminator:
      if (!viewing) {
        EndText();
        return true;
      }
      m_Control.BackLogForward();
      break;
    case ZTextItem::kTag:
      return StepEvent(item, viewing);
    default:
      // Nothing laid out.
      EndText();
      return true;
  }
  m_Page.m_PrevKind = item.m_Kind;
  m_Page.m_Stop = false;
  return false;
}

bool ZZtxFile::StepLineEnd(bool viewing) {
  const int kind = m_Control.GetCurrentItem().m_Kind;
  const auto done = [this, kind](bool stop) {
    m_Page.m_PrevKind = kind;
    m_Page.m_Stop = false;
    return stop;
  };
  // A line end right after another one, or after a page stop, adds no line. Without the m_Stop
  // test a line break following a page end would start the new page one line down.
  if (m_Page.m_PrevKind == ZTextItem::kLineEnd || m_Page.m_PrevKind == ZTextItem::kTextEnd || m_Page.m_Stop)
    return done(false);
  GrowChoice();
  const ZTextItem& item = m_Control.GetCurrentItem();
  m_Page.m_LineY = SaturateInt(0LL + m_Page.m_LineY + item.m_LineGap + item.m_LineHeight);
  ++m_Page.m_LineNumber;
  const ZTextItem& next = m_Control.GetNextItem();
  if (next.m_Kind == ZTextItem::kTerminator) {
    EndText();
    return true;
  }
  const ZTextArea area = m_Control.GetTextArea();
  // A line that fits goes on typing in the same frame.
  if (0LL + next.m_LineHeight + m_Page.m_LineY <= area.height) return done(false);
  switch (m_Control.GetLayout().m_LineOverMode) {
    case 0:
      // A full area ends the page like "#", auto wait included.
      m_Page.m_State = ZTextPage::kPageEndWait;
      ShowClickIcon(1);
      m_Page.m_Stop = true;
      StartAutoWait();
      return true;
    // Fast text gets time to be read before it scrolls: at interval 20, 30 letters give (50 - 20)
    // x 30 = 900, while 10 letters give 300 and are raised to 500. Slower text and the back log
    // scroll at once.
    case 1: {
      const int interval = m_Page.m_LetterInterval;
      if (interval < 50 && !viewing) {
        m_Page.m_State = ZTextPage::kTimedWait;
        m_Page.m_Wait = SaturateInt(std::max(500LL, (50LL - interval) * m_Page.m_LettersSinceWait));
        // Any value above 0 makes Update go on to scrolling when the wait ends, where 0 would go
        // back to typing.
        m_Page.m_AfterWait = 2;
        m_Page.m_LettersSinceWait = 10;
      } else {
        m_Page.m_State = ZTextPage::kScrolling;
      }
      return done(true);
    }
    // Other modes stay in kTyping, so the text runs on below the area from the next frame.
    default:
      return done(true);
  }
}

// The wait grows with the letters shown since the last one: at 60 per letter, 20 letters give
// 1200, and 5 give 300, raised to 500. The count restarts even when auto mode is off.
void ZZtxFile::StartAutoWait() {
  ZTextHost& host = zvn::GetTextHost();
  if (host.IsAutoMode())
    m_Page.m_Wait = SaturateInt(std::max(500LL, 1LL * host.GetAutoWaitPerLetter() * m_Page.m_LettersSinceWait));
  m_Page.m_LettersSinceWait = 0;
}

void ZZtxFile::PageEndWait(bool autoWait) {
  m_Page.m_State = ZTextPage::kPageEndWait;
  ShowClickIcon(1);
  m_Page.m_Stop = true;
  // Kept for UpdateClickWait, which decides about the voice when the page is left.
  m_Page.m_VoiceStopMode = m_Control.GetLayout().m_AutoVoiceStop;
  if (autoWait) StartAutoWait();
}

// The early returns keep the m_Stop they have set, so a line end that follows is swallowed; events
// that break out of the switch clear it. The result tells StepItem whether the frame's stepping
// ends.
bool ZZtxFile::StepEvent(const ZTextItem& item, bool viewing) {
  ZTextHost& host = zvn::GetTextHost();
  const ZTextTag& tag = item.m_Tag;
  const bool selection = !viewing && m_Control.GetLayout().m_Selection != 0;
  bool result = true;
  switch (tag.m_Id) {
    case 200:
      // In the back log the page has to stay readable, so a clear becomes a wait for a click;
      // otherwise the lines go at once.
      if (viewing) {
        PageEndWait(false);
      } else {
        ClearPage();
        m_Page.m_Stop = true;
      }
      return true;
    case 201:
      PageEndWait(true);
      return true;
    case 202:
      // The last choice has no 203 or 204 after it, so it is recorded here, before the buttons are
      // made.
      if (selection) {
        RecordChoice();
        SelectStart();
        m_Page.m_Stop = true;
      } else {
        PageEndWait(false);
      }
      return true;
    case 203:
    case 204:
      if (selection) RecordChoice();
      break;
    case 205:
      // The back log passes over waits in mid-page and stops at page ends.
      if (!viewing) {
        m_Page.m_State = ZTextPage::kClickWait;
        ShowClickIcon(0);
        m_Page.m_VoiceStopMode = m_Control.GetLayout().m_AutoVoiceStop;
        StartAutoWait();
      }
      break;
    case 206:
      m_Page.m_State = ZTextPage::kTimedWait;
      m_Page.m_Wait = tag.m_Value[0];
      m_Page.m_AfterWait = 0;
      break;
    case 207:
      host.StartFilters();
      break;
    case 208:
      host.Voice().Load(tag.m_String);
      host.Voice().Play(false);
      m_Page.m_VoiceFlag = true;
      break;
    case 209:
      host.Voice().Stop();
      m_Page.m_VoiceFlag = false;
      break;
    case 210:
      host.EndFilters();
      break;
    case 211:
      host.SoundEffects().SetFile(tag.m_String);
      host.SoundEffects().Play(0);
      break;
    case 212: {
      // A run of ANI events starts together.
      for (const ZTextTag* t = &tag;;) {
        const int h = HandleOfCell(t->m_Value[0]);
        if (h >= 0) AnimPlayAt(h, t->m_Value[1], t->m_Value[2], t->m_Value[3]);
        const ZTextItem& next = m_Control.GetNextItem();
        // The next item is looked at before it is taken, so an item of another kind is left for
        // the following step. The address test ends the run when the control has no further item
        // and returns the current one.
        if (next.m_Kind != ZTextItem::kTag || next.m_Tag.m_Id != 212 || &next == &m_Control.GetCurrentItem()) break;
        m_Control.NextItem();
        // The current item has changed, so its tag must be fetched again; false afterwards lets
        // the next letter appear in the same frame.
        t = &m_Control.GetCurrentItem().m_Tag;
      }
      result = false;
      break;
    }
    case 213:
      TextInOutAniPlay(tag.m_Value[0], tag.m_Value[1], tag.m_Value[2], tag.m_Value[3]);
      result = false;
      break;
    case 214:
      // Update holds the page before its state switch until IsAnimationWaiting clears this cell.
      m_Page.m_AniWaitCell = tag.m_Value[0];
      break;
    default:
      break;
  }
  m_Page.m_PrevKind = ZTextItem::kTag;
  m_Page.m_Stop = false;
  return result;
}

void ZZtxFile::SelectStart() {
  // A choice without a button cannot be clicked; with nothing to click the
  // page waits for a click instead.
  m_Page.m_State = MakeChoiceButtons("ZZtxFile::_under_SelectStart()") ? ZTextPage::kChoice : ZTextPage::kPageEndWait;
}

// Choice i has button number 100 + i, which is why Update takes results from 100 up as a choice.
// The list is emptied last, since its size tells which buttons to hide.
void ZZtxFile::ClearPage() {
  DeleteLines();
  m_Page.m_LineY = m_Page.m_LineNumber = m_Page.m_LettersSinceWait = 0;
  for (size_t i = 0; i < m_Page.m_Choices.size(); ++i) {
    const int number = 100 + static_cast<int>(i);
    const int h = m_Cells->ButtonFind(number);
    if (h < 0) continue;
    m_Cells->ButtonSetVisible(number, false);
    m_Cells->AnimSet(h, -1);
  }
  m_Page.m_Choices.clear();
}

// In kFinished Update steps no more text, but the back log can still be opened and sets the page
// typing again.
void ZZtxFile::EndText() {
  m_Control.Clear();
  m_Page.m_State = ZTextPage::kFinished;
  m_Page.m_Stop = false;
}

void ZZtxFile::OpenBackLog() {
  if (!zvn::GetTextHost().IsBackLogEnabled()) return;
  // The control is rewound before the page restarts, so that typing begins with the older text.
  m_Control.BackLogRewind();
  RestartPage();
}

void ZZtxFile::LeaveBackLog() {
  m_Control.BackLogLatest();
  RestartPage();
}

void ZZtxFile::RestartPage() {
  ClearPage();
  m_Page.m_State = ZTextPage::kTyping;
  m_Page.m_ClickSkip = 0;
  HideClickIcon();
}

// --- the click icon and the text animations ---

void ZZtxFile::ShowClickIcon(int kind) {
  // Kind 0 is the click wait, 1 the page end; a negative animation or icon id means that no icon
  // is shown.
  const int anime = m_Page.m_IconAnim[kind];
  if (anime < 0 || m_Page.m_IconId < 0) return;
  int x = 0;
  int y = 0;
  if (m_Page.m_IconMode == 1) {
    if (m_Page.m_IconX.empty()) return;
    int i = m_Control.GetLayout().m_TextArea;
    // A text area without a place of its own uses the first one.
    if (i < 0 || static_cast<size_t>(i) >= m_Page.m_IconX.size()) i = 0;
    x = m_Page.m_IconX[static_cast<size_t>(i)];
    y = m_Page.m_IconY[static_cast<size_t>(i)];
  } else {
    const ZTextItem& item = m_Control.GetCurrentItem();
    const ZTextArea area = m_Control.GetTextArea();
    x = SaturateInt(0LL + area.x + item.m_Draw.m_X);
    // With area.y 400, m_LineY 28, m_Y 0, line height 24 and icon height 16, the icon is centred
    // at 400 + 28 + (24 - 16) / 2 = 432. On an item that is first on its line, a gap of 4 and the
    // height add 28, giving 460.
    long long top = 0LL + area.y + m_Page.m_LineY + item.m_Draw.m_Y;
    if (item.m_FirstOnLine) top += 0LL + item.m_LineGap + item.m_LineHeight;
    top += (0LL + item.m_LineHeight - m_Page.m_IconHeight) / 2;
    y = SaturateInt(top);
  }
  AnimPlayOn(m_Page.m_IconId, anime, x, y);
}

void ZZtxFile::HideClickIcon() {
  const int h = m_Cells->DrawFindId(m_Page.m_IconId);
  if (h >= 0) m_Cells->AnimSet(h, -1);
}

// Changes what a cell shows by way of up to three animations: within a group the new main starts
// directly, an empty cell plays in and then main, and a change of group plays the old out first.
// TextInOutAniExecuteLoop carries out the later parts.
void ZZtxFile::TextInOutAniPlay(int cell, int id, int x, int y) {
  const int h = HandleOfCell(cell);
  if (h < 0) return;
  ZTextAniState& st = m_Page.m_AniStates[static_cast<size_t>(cell)];
  const auto start = [this, h](int anime, int ax, int ay) { AnimPlayAt(h, anime, ax, ay); };
  // The same id again just moves the animation, so it is not restarted.
  if (id == st.id) {
    st.x = x;
    st.y = y;
    m_Cells->AnimSetPos(h, x, y);
    return;
  }
  const int e = m_Page.FindAniEntry(id);
  if (e < 0) {
    // The cell keeps what it shows.
    ErrorLogger().Out("%s", "ZZtxFile::_under_TextInOutAniPlay");
    return;
  }
  const ZTextAniEntry entry = m_Page.m_AniTable[static_cast<size_t>(e)];
  if (entry.group == st.group) {
    start(entry.main, x, y);
    st.phase = 0;
  } else if (st.id >= 0) {
    const int current = m_Page.FindAniEntry(st.id);
    if (current < 0)
      ErrorLogger().Out("%s", "ZZtxFile::_under_TextInOutAniPlay:2");
    else
      start(m_Page.m_AniTable[static_cast<size_t>(current)].out, x, y);
    // The new id waits here because st.id must name the old animation until its out has ended;
    // hence the return before the assignments below.
    st.nextId = id;
    st.nextGroup = entry.group;
    st.nextX = x;
    st.nextY = y;
    st.phase = 3;
    return;
  } else {
    start(entry.in, x, y);
    st.phase = 1;
  }
  st.id = id;
  st.group = entry.group;
  st.x = x;
  st.y = y;
}

// Takes the next part once the current animation has stopped. A change of group goes from phase 3
// (old out) to 1 (new in) to 0 (new main).
void ZZtxFile::TextInOutAniExecuteLoop(int cell) {
  ZTextAniState& st = m_Page.m_AniStates[static_cast<size_t>(cell)];
  if (st.id < 0) return;
  const int h = HandleOfCell(cell);
  if (h < 0 || m_Cells->AnimIsPlaying(h)) return;
  if (st.phase == 1) {
    const int e = m_Page.FindAniEntry(st.id);
    if (e < 0)
      ErrorLogger().Out("%s", "ZZtxFile::_under_TextInOutAniExecuteLoop");
    else
      AnimPlayAt(h, m_Page.m_AniTable[static_cast<size_t>(e)].main, st.x, st.y);
    st.phase = 0;
  } else if (st.phase == 2) {
    st.phase = 0;
  } else if (st.phase == 3) {
    st.id = st.nextId;
    st.group = st.nextGroup;
    st.x = st.nextX;
    st.y = st.nextY;
    st.nextId = -1;
    st.phase = 0;
    if (st.id < 0) return;
    const int e = m_Page.FindAniEntry(st.id);
    if (e < 0) {
      ErrorLogger().Out("%s", "ZZtxFile::_under_TextInOutAniExecuteLoop:2");
      return;
    }
    AnimPlayAt(h, m_Page.m_AniTable[static_cast<size_t>(e)].in, st.x, st.y);
    st.phase = 1;
  }
}

bool ZZtxFile::IsAnimationWaiting() {
  const int cell = m_Page.m_AniWaitCell;
  if (cell < 0) return false;
  const int h = HandleOfCell(cell);
  bool waiting = false;
  if (h >= 0) {
    const ZTextAniState& st = m_Page.m_AniStates[static_cast<size_t>(cell)];
    // A cell with an id is waited for until its main starts, whether or not that goes on playing;
    // a cell without one until its plain animation stops.
    waiting = st.id < 0 ? m_Cells->AnimIsPlaying(h) : st.phase != 0;
  }
  if (!waiting) m_Page.m_AniWaitCell = -1;
  return waiting;
}

// --- the frame ---

void ZZtxFile::Update() {
  if (m_Cells == nullptr) return;
  // The flag is handed over and cleared, so a click is ignored for the one Update after the skip
  // it started.
  m_Page.m_IgnoreOutsideClick = m_Page.m_ClickSkipClick;
  m_Page.m_ClickSkipClick = false;
  ZTextHost& host = zvn::GetTextHost();
  if (host.IsRewindRequested()) {
    OpenBackLog();
    return;
  }
  const int result = ButtonResult();
  if (result == -1 && WheelStep() < 0) {
    RunSystemFunction(35);
    return;
  }
  // Results 10 to 99 are system functions; the page does not step in the frame that runs one.
  if (result >= 10 && result <= 99) {
    RunSystemFunction(result);
    return;
  }
  SyncSystemButtons();
  // Runs before the wait test so that a part ending in this frame can release the page at once.
  for (int cell = 0; cell < static_cast<int>(m_Page.m_AniStates.size()); ++cell) TextInOutAniExecuteLoop(cell);
  if (IsAnimationWaiting()) return;

  switch (m_Page.m_State) {
    case ZTextPage::kTyping:
      UpdateTyping();
      break;
    case ZTextPage::kTimedWait:
      m_Page.m_Wait = SaturateInt(0LL + m_Page.m_Wait - zvn::GetFrameTime());
      UpdateClickSkip();
      // A click skip that was already on cuts the pauses before and during scrolling short.
      if (m_Page.m_AfterWait > 0 && m_Page.m_ClickSkip > 0) {
        m_Page.m_State = ZTextPage::kScrolling;
      } else if (m_Page.m_Wait < 1 || IsAdvanceRequested()) {
        m_Page.m_State = m_Page.m_AfterWait == 0 ? ZTextPage::kTyping : ZTextPage::kScrolling;
      }
      break;
    case ZTextPage::kClickWait:
    case ZTextPage::kPageEndWait:
      UpdateClickWait();
      break;
    case ZTextPage::kScrolling:
      UpdateScrolling();
      break;
    case ZTextPage::kChoice:
      if (IsRightPush()) {
        host.SystemHide();
      } else if (result >= 100) {
        // The button number itself is stored, so the third choice gives 102. The items after the
        // choice are then typed on a cleared page.
        if (ZEngineState* state = zvn::GetEngineState()) state->LastSelect = result;
        m_Page.m_State = ZTextPage::kTyping;
        m_Page.m_ClickSkip = 0;
        ClearPage();
      }
      break;
    default:
      break;
  }
}

void ZZtxFile::UpdateTyping() {
  if (IsViewing()) {
    StepUntilStop();
    return;
  }
  ZTextHost& host = zvn::GetTextHost();
  // The pace of the letter about to appear.
  const int speed = m_Control.GetComingItem().m_Draw.m_Speed;
  // A negative speed in the text means the host's interval; a selection page appears at once.
  int interval = speed >= 0 ? speed : host.GetLetterInterval();
  if (m_Control.GetLayout().m_Selection != 0) interval = 0;
  m_Page.m_LetterInterval = interval;
  UpdateClickSkip();
  UpdateSkipRead();
  const int period = FramePeriod();
  if (interval < 1 || IsSkipPress() || m_Page.m_ClickSkip > 0 || m_Page.m_SkipActive || host.IsFastForward()) {
    StepUntilStop();
  } else if (interval > period) {
    StepItem();
    // This frame counts as the first: interval 50 at period 16 gives 3 - 1 = 2 frames of waiting,
    // so a letter appears every third frame. The wait is set only if the step left the page
    // typing, or it would replace a click wait.
    const int frames = interval / period - 1;
    if (m_Page.m_State == ZTextPage::kTyping && frames > 0) {
      m_Page.m_State = ZTextPage::kTimedWait;
      m_Page.m_Wait = frames * period;
      m_Page.m_AfterWait = 0;
    }
  } else {
    // Several letters share a frame when the interval is short: period 16 and interval 5 give 3.
    // The interval is at least 1 here, so the division holds.
    for (int i = period / interval; i > 0; --i)
      if (StepItem()) break;
  }
}

void ZZtxFile::UpdateClickWait() {
  UpdateSkipRead();
  if (IsRightPush()) {
    if (IsViewing())
      LeaveBackLog();
    else
      zvn::GetTextHost().SystemHide();
    return;
  }
  if (!IsAdvanceRequested()) return;
  const bool pageEnd = m_Page.m_State == ZTextPage::kPageEndWait;
  m_Page.m_State = ZTextPage::kTyping;
  m_Page.m_ClickSkip = 0;
  HideClickIcon();
  const int mode = m_Page.m_VoiceStopMode;
  // Mode 2 stops the voice at both kinds of wait, mode 1 at a page end, and other values let it
  // play on.
  if (mode == 2 || (pageEnd && mode == 1)) {
    zvn::GetTextHost().Voice().Stop();
    m_Page.m_VoiceFlag = false;
  }
  if (pageEnd) ClearPage();
}

void ZZtxFile::UpdateScrolling() {
  const int speed = m_Control.GetLayout().m_ScrollSpeed;
  const int period = FramePeriod();
  const ZTextArea area = m_Control.GetTextArea();
  const auto overflow = [this, &area] {
    return 0LL + m_Control.GetNextItem().m_LineHeight + m_Page.m_LineY - area.height;
  };
  // Lines and m_LineY move up by the same amount, so the next line is still placed right below the
  // last.
  const auto move = [this](long long by) {
    const int d = SaturateInt(by);
    for (int key : m_Page.m_LineHandles)
      if (key >= 0) m_Cells->DrawMoveByKey(key, 0, -d);
    m_Page.m_LineY = SaturateInt(0LL + m_Page.m_LineY - d);
  };
  const long long remaining = overflow();
  if (remaining > 0) {
    if (speed < 1) {
      move(remaining);
    } else if (speed > period) {
      // The speed is the time per pixel: 48 at period 16 moves one pixel and pauses 48 / 16 - 1 =
      // 2 frames, while 4 moves 16 / 4 = 4 pixels a frame, cut to what remains.
      move(1);
      const int frames = speed / period - 1;
      if (frames > 0) {
        m_Page.m_State = ZTextPage::kTimedWait;
        m_Page.m_Wait = frames * period;
        m_Page.m_AfterWait = 1;
      }
    } else {
      move(std::min<long long>(period / speed, remaining));
    }
  }
  // Measured again after the move. A pause set above is kept, and typing then resumes through
  // kScrolling once it is over.
  if (overflow() <= 0 && m_Page.m_State == ZTextPage::kScrolling) m_Page.m_State = ZTextPage::kTyping;
}
