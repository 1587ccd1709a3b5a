/*
 * Changes the composed picture over time with filters that fade in, hold and fade out. Added
 * filters wait in a ready set until StartFilters swaps them in and rewinds them. After that, Tick
 * advances each active filter by the frame time, and Apply draws one of them from a source plane
 * into a destination, picked by its place in the draw order. EndFilters only raises a flag, so
 * Tick must go on being called until the fade-outs are done. Layer lists and filter sets run in
 * parallel by index, and the draw order holds indexes into both.
 */
#include "layers/layer_filters.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "layers/draw_context.h"
#include "layers/trans_rules.h"
#include "platform/cosine_table.h"
#include "platform/random.h"

namespace {

constexpr int kLastLayer = 999;

// An offset beyond the screen shows and fills the same as one at its edge,
// so huge options cannot overflow the drawing.
int ClampOffset(std::int64_t v, int extent) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -std::int64_t{extent}, std::int64_t{extent}));
}

void Copy(CDIBPlane& dst, CDIBPlane& src, int x, int y) { dst.BltFast(&src, x, y, nullptr, nullptr, nullptr); }

// The strips that a picture shifted by (x, y) leaves uncovered.
void FillUncovered(CDIBPlane& dst, int x, int y, std::uint32_t colour) {
  const int W = zvn::GetScreenWidth(), H = zvn::GetScreenHeight();
  if (x > 0) {
    const RECT r{0, 0, x, H};
    dst.Clear(colour, &r);
  } else if (x < 0) {
    const RECT r{W + x, 0, W, H};
    dst.Clear(colour, &r);
  }
  if (y > 0) {
    const RECT r{0, 0, W, y};
    dst.Clear(colour, &r);
  } else if (y < 0) {
    const RECT r{0, H + y, W, H};
    dst.Clear(colour, &r);
  }
}

// r × v >> 10 without overflow (r is 0 to 1024).
std::int64_t Scaled(int rate, std::int64_t v) { return (rate * v) >> 10; }

int FitInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

ZFilterShared& ZFilterShared::Get() {
  static ZFilterShared shared;
  return shared;
}

// --- one filter ---

void ZFilterInfo::Set(int mode, int toSpeed, int froSpeed, int phaseSpeed, const std::vector<int>* opt) {
  m_Mode = mode;
  m_ToSpeed = toSpeed;
  m_FroSpeed = froSpeed;
  m_PhaseSpeed = phaseSpeed;
  m_Opt = opt != nullptr ? *opt : std::vector<int>{};
}

void ZFilterInfo::Reset() {
  m_ApplyStage = 0;
  m_ApplyRate = 0;
  m_PhaseRate = 0;
  m_ApplyTimer = 0;
  m_PhaseTimer = 0;
  m_EndFlag = false;
}

// Stages run 0 not started, 1 fading in, 2 holding, 3 fading out, 4 finished. The rate follows the
// timer: with m_ToSpeed 500 and a first frame of 16 ms it becomes 16 * 1024 / 500 = 32. A fade
// time of 0 or less is skipped.
int ZFilterInfo::Step() {
  if (m_ApplyStage >= kFinished) return kFinished;
  const int t = zvn::GetFrameTime();
  if (m_ApplyStage <= 1) {
    if (m_ToSpeed > 0 && std::int64_t{m_ApplyTimer} + t < m_ToSpeed) {
      m_ApplyTimer += t;
      m_ApplyStage = 1;
      m_ApplyRate = static_cast<int>(std::int64_t{m_ApplyTimer} * kFullRate / m_ToSpeed);
    } else {
      m_ApplyRate = kFullRate;
      // From here the timer counts down the fade-out, so it is loaded with that length in advance.
      m_ApplyTimer = m_FroSpeed;
      m_ApplyStage = 2;
    }
  }
  // An end requested during the fade-in waits until full rate is reached. This is a separate test,
  // not an else, so the fade-out can start within the same call.
  if ((m_ApplyStage == 2 || m_ApplyStage == 3) && m_EndFlag) {
    if (m_FroSpeed <= 0 || std::int64_t{m_ApplyTimer} - t < 0) {
      m_ApplyTimer = 0;
      m_ApplyRate = 0;
      m_ApplyStage = kFinished;
    } else {
      m_ApplyTimer -= t;
      m_ApplyStage = 3;
      // With m_FroSpeed 200 and a frame of 50 ms, the first step leaves 150 and a rate of 768.
      m_ApplyRate = static_cast<int>(std::int64_t{m_ApplyTimer} * kFullRate / m_FroSpeed);
    }
  }
  if (m_PhaseSpeed > 0) {
    std::int64_t timer = std::int64_t{m_PhaseTimer} + t;
    // The phase wraps and keeps the remainder: at a period of 1000, 990 + 20 becomes 10, so the
    // rate stays below 1024.
    if (timer >= m_PhaseSpeed) timer %= m_PhaseSpeed;
    m_PhaseTimer = static_cast<int>(timer);
    m_PhaseRate = static_cast<int>(timer * kFullRate / m_PhaseSpeed);
  }
  return m_ApplyStage;
}

// Each option is cut to its low byte, so 300 counts as 44, and a missing one counts as 0.
std::uint32_t ZFilterInfo::OptColour(size_t first) const {
  return static_cast<std::uint32_t>(Opt(first, 0) & 0xFF) << 16 | static_cast<std::uint32_t>(Opt(first + 1, 0) & 0xFF) << 8 |
         static_cast<std::uint32_t>(Opt(first + 2, 0) & 0xFF);
}

void ZFilterInfo::Apply(CDIBPlane& dst, CDIBPlane& src) {
  const int r = Rate();
  // A rate of 0 is a plain copy for any mode. Finished filters stay in the set until the last one
  // is done, and this makes them pass the picture on unchanged.
  if (r == 0) {
    Copy(dst, src, 0, 0);
    return;
  }
  const int W = zvn::GetScreenWidth(), H = zvn::GetScreenHeight();
  switch (m_Mode) {
    case kZoom: {
      if (m_Opt.size() < 4) {
        Copy(dst, src, 0, 0);
        return;
      }
      // The source area shrinks or grows from the full screen at rate 0 to the four options at
      // full rate, then is stretched to the screen. With width 640, a right edge option of 480 and
      // rate 512, the edge is 640 - 80 = 560.
      const RECT area{FitInt(Scaled(r, m_Opt[0])), FitInt(Scaled(r, m_Opt[1])),
                      FitInt(W - Scaled(r, std::int64_t{W} - m_Opt[2])),
                      FitInt(H - Scaled(r, std::int64_t{H} - m_Opt[3]))};
      const SIZE size{W, H};
      dst.BltFast(&src, 0, 0, &area, &size, nullptr);
      return;
    }
    case kWave:
      ApplyWave(dst, src);
      return;
    case kShake:
    case kSwing:
    case kJitter:
      ApplyShift(dst, src);
      return;
    case kRuleWipe:
      ApplyRuleWipe(dst, src);
      return;
    case kFlash:
      ApplyFlash(dst, src);
      return;
    default:
      // A kind this build does not know lets the picture through.
      Copy(dst, src, 0, 0);
      return;
  }
}

// Shifts each screen line sideways by a cosine. Option 0 is the wavelength in lines, option 1 the
// amplitude, options 2 to 4 the colour for the uncovered strip, which is filled only when all five
// are present.
void ZFilterInfo::ApplyWave(CDIBPlane& dst, CDIBPlane& src) {
  static const CCosineTable cosine;
  const int W = zvn::GetScreenWidth(), H = zvn::GetScreenHeight();
  const std::int64_t e = Opt(0, 64) < 1 ? 64 : Opt(0, 64);
  const std::int64_t amplitude = Scaled(Rate(), Opt(1, 32));
  const bool fill = m_Opt.size() >= 5;
  const std::uint32_t colour = OptColour(2);
  // The phase is turned into whole lines, then scaled by 512 like y below. At phase 512 and
  // wavelength 64 that is 32 lines, half a turn.
  const std::int64_t phase = ((std::int64_t{Phase()} * e) >> 10) << 9;
  for (int y = 0; y < H; ++y) {
    const int index = static_cast<int>(((phase + 512 * std::int64_t{y}) / e) % 512);
    const int x = ClampOffset((cosine[index] * amplitude) >> 16, W);
    const RECT line{0, y, W, y + 1};
    dst.BltFast(&src, x, y, &line, nullptr, nullptr);
    if (!fill || x == 0) continue;
    const RECT strip = x > 0 ? RECT{0, y, x, y + 1} : RECT{W + x, y, W, y + 1};
    dst.Clear(colour, &strip);
  }
}

void ZFilterInfo::ApplyShift(CDIBPlane& dst, CDIBPlane& src) {
  const int W = zvn::GetScreenWidth(), H = zvn::GetScreenHeight();
  const int r = Rate();
  const int h = Opt(0, 10), v = Opt(1, 10);
  std::int64_t x = 0, y = 0;
  if (m_Mode == kShake) {
    // 2 × range + 1 is odd, so never 0; taken as an unsigned modulus.
    const auto spanX = static_cast<std::uint64_t>(2 * std::int64_t{h} + 1);
    const auto spanY = static_cast<std::uint64_t>(2 * std::int64_t{v} + 1);
    // Separate statements fix the order in which the shared random numbers are used, x before y.
    const std::uint64_t rx = EngineRandom().Get() % spanX;
    const std::uint64_t ry = EngineRandom().Get() % spanY;
    x = static_cast<std::int64_t>(rx) - Scaled(r, h);
    y = static_cast<std::int64_t>(ry) - Scaled(r, v);
  } else if (m_Mode == kSwing) {
    static const CCosineTable cosine;
    // Phase 0 to 1023 halves to 0 to 511, one turn, and 128 is a quarter of it. Both axes use the
    // same g, so the picture moves along a straight line.
    const std::int64_t g = cosine[(Phase() >> 1) - 128];
    x = (g * Scaled(r, h)) >> 16;
    y = (g * Scaled(r, v)) >> 16;
  } else {
    // Successive applications alternate in sign, whichever filter they come from. At rate 512 a
    // range of 10 gives 5, then -5.
    bool& flip = ZFilterShared::Get().jitterFlip;
    const int sign = flip ? -1 : 1;
    flip = !flip;
    x = (std::int64_t{r} * sign * h) >> 10;
    y = (std::int64_t{r} * sign * v) >> 10;
  }
  const int cx = ClampOffset(x, W), cy = ClampOffset(y, H);
  Copy(dst, src, cx, cy);
  if (m_Opt.size() >= 5) FillUncovered(dst, cx, cy, OptColour(2));
}

void ZFilterInfo::ApplyRuleWipe(CDIBPlane& dst, CDIBPlane& src) {
  // Option 0 is a rule number, counted from kFirst to index the table. The colour follows in
  // options 1 to 3, hence the size test of 4 instead of 5.
  const int n = Opt(0, 0) - ZTransRules::kFirst;
  if (m_Rules == nullptr || n < 0 || n >= ZTransRules::kCount) return;
  const CDIBPlane* image = m_Rules->images[static_cast<size_t>(n)].get();
  if (image == nullptr) return;
  const std::uint32_t colour = m_Opt.size() >= 4 ? OptColour(1) : 0;
  const int r = Rate();
  if (r >= kFullRate) {
    dst.Clear(colour, nullptr);
    return;
  }
  // The colour plane is kept between frames; only its ramp is renewed for each one.
  if (!m_Work) {
    m_Work = std::make_unique<CDIBPlane>();
    m_Work->CreateSurface(zvn::GetScreenWidth(), zvn::GetScreenHeight(), 0);
    m_Work->Clear(colour, nullptr);
  }
  const std::int64_t vague = m_Rules->vague[static_cast<size_t>(n)];
  // The window of grey levels moves over 256 plus its own width, so it passes every level by full
  // rate. With vague 64 and rate 512, a is 160 and the bounds are 96 and 160.
  const std::int64_t a = Scaled(r, vague + 256);
  m_Work->AlphaRampFrom(image, FitInt(a - vague), FitInt(a), 255, 0, nullptr);
  Copy(dst, src, 0, 0);
  dst.AlphaBlt(m_Work.get(), 0, 0, nullptr, nullptr, nullptr);
}

void ZFilterInfo::ApplyFlash(CDIBPlane& dst, CDIBPlane& src) {
  ZFilterShared& shared = ZFilterShared::Get();
  const int chance = Opt(0, 50);
  const std::int64_t interval = std::max(1, Opt(1, 100));
  const std::int64_t before = shared.flashTotal / interval;
  shared.flashTotal += zvn::GetFrameTime();
  // A new draw is made only when the shared total crosses an interval boundary: at interval 100,
  // going from 96 to 112 changes the quotient from 0 to 1. A chance of 100 or more always flashes,
  // 0 or less never does.
  if (shared.flashTotal / interval != before) shared.flashOn = EngineRandom().Get() % 100 < static_cast<std::uint32_t>(std::max(chance, 0));
  // At full rate the flash is switched off and the picture is steady, so flashes appear only
  // during the fades.
  if (Rate() >= kFullRate) {
    shared.flashOn = false;
    Copy(dst, src, 0, 0);
  } else if (shared.flashOn) {
    dst.Clear(m_Opt.size() >= 5 ? OptColour(2) : 0, nullptr);
  } else {
    Copy(dst, src, 0, 0);
  }
}

// Saving and loading share this sequence of calls. The rule table and the work plane are not part
// of the group: the loader sets the table itself, and the plane is made again when needed.
bool ZFilterInfo::Serialize(ZSerializer& s, int index, bool save) {
  if (!s.Start("FIF", index)) return false;
  s.Set(m_Mode, "m_Mode");
  s.Set(m_ToSpeed, "m_ToSpeed");
  s.Set(m_FroSpeed, "m_FroSpeed");
  s.Set(m_PhaseSpeed, "m_PhaseSpeed");
  zvn::SetIntVector(s, m_Opt, "m_Opt", save);
  s.Set(m_ApplyStage, "m_ApplyStage");
  s.Set(m_ApplyRate, "m_ApplyRate");
  s.Set(m_PhaseRate, "m_PhaseRate");
  s.Set(m_EndFlag, "m_EndFlag");
  s.Set(m_ApplyTimer, "m_ApplyTimer");
  s.Set(m_PhaseTimer, "m_PhaseTimer");
  s.End();
  return true;
}

// --- the sets ---

void ZLayerFilter::AddFilter(int layer, int mode, int toSpeed, int froSpeed, int phaseSpeed,
                             const std::vector<int>* opt) {
  m_ReadyLayers.push_back(layer);
  ZFilterInfo& info = m_Ready.emplace_back();
  info.SetRuleTable(m_Rules);
  info.Set(mode, toSpeed, froSpeed, phaseSpeed, opt);
}

// The old running set is dropped without a fade-out, even when nothing is ready. The draw order is
// built after both swaps because it reads the new layers and the new filters.
void ZLayerFilter::StartFilters() {
  std::swap(m_Layers, m_ReadyLayers);
  m_ReadyLayers.clear();
  std::swap(m_Active, m_Ready);
  m_Ready.clear();
  m_ActiveCount = static_cast<int>(m_Active.size());
  BuildDrawOrder();
  for (ZFilterInfo& info : m_Active) info.Reset();
}

void ZLayerFilter::EndFilters() {
  for (ZFilterInfo& info : m_Active) info.End();
}

// Layers 5, 1200, 5 and 999 give the order 0, 2, 1, 3: 1200 ties with 999, and the stable sort
// keeps ties as added.
void ZLayerFilter::BuildDrawOrder() {
  m_DrawOrder.resize(m_Active.size());
  for (size_t i = 0; i < m_DrawOrder.size(); ++i) m_DrawOrder[i] = static_cast<int>(i);
  std::stable_sort(m_DrawOrder.begin(), m_DrawOrder.end(), [this](int a, int b) {
    return std::min(m_Layers[static_cast<size_t>(a)], kLastLayer) < std::min(m_Layers[static_cast<size_t>(b)], kLastLayer);
  });
}

// Checks that each active index occurs exactly once. The accessors index through this list without
// bounds checks, so a loaded order must pass here before use.
bool ZLayerFilter::IsDrawOrderValid() const {
  if (m_DrawOrder.size() != m_Active.size()) return false;
  std::vector<bool> named(m_Active.size(), false);
  for (int i : m_DrawOrder) {
    if (i < 0 || static_cast<size_t>(i) >= named.size() || named[static_cast<size_t>(i)]) return false;
    named[static_cast<size_t>(i)] = true;
  }
  return true;
}

bool ZLayerFilter::Tick() {
  if (m_ActiveCount == 0) return false;
  bool running = false;
  // Step stands on the left of the || so that it runs for each filter; the other way round, one
  // running filter would stop the rest from advancing.
  for (ZFilterInfo& info : m_Active) running = info.Step() < ZFilterInfo::kFinished || running;
  if (running) return true;
  m_Active.clear();
  m_Layers.clear();
  m_DrawOrder.clear();
  m_ActiveCount = 0;
  return false;
}

// Takes i from 0 to GetCount() - 1 and returns the layer number as it was added, not capped at
// 999.
int ZLayerFilter::GetLayer(int i) const { return m_Layers[static_cast<size_t>(m_DrawOrder[static_cast<size_t>(i)])]; }

const ZFilterInfo& ZLayerFilter::GetFilter(int i) const {
  return m_Active[static_cast<size_t>(m_DrawOrder[static_cast<size_t>(i)])];
}

void ZLayerFilter::Apply(int i, CDIBPlane& dst, CDIBPlane& src) {
  m_Active[static_cast<size_t>(m_DrawOrder[static_cast<size_t>(i)])].Apply(dst, src);
}

// Filters are written in added order, not draw order, so that the indexes in the saved draw order
// still fit.
void ZLayerFilter::Store(ZSerializer& s) {
  s.SetMode(true);
  if (s.Start("FLT", 0)) {
    auto readySize = static_cast<std::uint32_t>(m_Ready.size());
    s.Set(m_ActiveCount, "m_InfoSize");
    s.Set(readySize, "m_InfoReady_size");
    zvn::SetIntVector(s, m_Layers, "m_Layer", true);
    zvn::SetIntVector(s, m_ReadyLayers, "m_LayerReady", true);
    zvn::SetIntVector(s, m_DrawOrder, "m_DrawOrder", true);
    s.End();
  }
  for (size_t i = 0; i < m_Active.size(); ++i) m_Active[i].Serialize(s, static_cast<int>(i), true);
  const size_t first = m_Active.size();
  for (size_t i = 0; i < m_Ready.size(); ++i) m_Ready[i].Serialize(s, static_cast<int>(first + i), true);
}

// The ready filters' groups are numbered on from the active ones: the
// serializer refuses to save two groups of one tag and index, so a save
// holding both sets could not be written with both counting from 0. A
// save with only one set numbers it from 0 either way.
//
// The counts of a damaged save are not trusted: the filters are read group
// by group, so a count beyond the groups the save holds ends at the first
// missing one (which the serializer reports as a fault) with no allocation
// for the rest.
void ZLayerFilter::Restore(ZSerializer& s) {
  m_Active.clear();
  m_Ready.clear();
  m_Layers.clear();
  m_ReadyLayers.clear();
  m_DrawOrder.clear();
  m_ActiveCount = 0;
  s.SetMode(false);
  if (!s.Start("FLT", 0)) return;
  int infoSize = 0;
  std::uint32_t readySize = 0;
  s.Set(infoSize, "m_InfoSize");
  s.Set(readySize, "m_InfoReady_size");
  zvn::SetIntVector(s, m_Layers, "m_Layer", false);
  zvn::SetIntVector(s, m_ReadyLayers, "m_LayerReady", false);
  zvn::SetIntVector(s, m_DrawOrder, "m_DrawOrder", false);
  s.End();
  auto readSet = [&](std::vector<ZFilterInfo>& set, std::int64_t first, std::int64_t count) {
    // The bound on first + i keeps the index within an int for the cast. A negative count reads
    // nothing.
    for (std::int64_t i = 0; i < count && first + i <= INT32_MAX; ++i) {
      ZFilterInfo info;
      info.SetRuleTable(m_Rules);
      if (!info.Serialize(s, static_cast<int>(first + i), false)) return;
      set.push_back(std::move(info));
    }
  };
  readSet(m_Active, 0, infoSize);
  readSet(m_Ready, static_cast<std::int64_t>(m_Active.size()), readySize);
  m_ActiveCount = static_cast<int>(m_Active.size());
  // A layer list shorter than its set applies the rest to the whole picture.
  m_Layers.resize(m_Active.size(), kLastLayer);
  m_ReadyLayers.resize(m_Ready.size(), kLastLayer);
  // This has to follow the resizing above, because sorting looks up a layer for each active
  // filter.
  if (!IsDrawOrderValid()) BuildDrawOrder();
}

namespace zvn {

// The count and the values share one name, so they must be read in the order they were written.
void SetIntVector(ZSerializer& s, std::vector<int>& values, const char* name, bool save) {
  int count = static_cast<int>(values.size());
  s.Set(count, name);
  if (save) {
    for (int& v : values) s.Set(v, name);
    return;
  }
  values.clear();
  // The list grows by what the group really holds, so an oversized count reserves no memory and a
  // negative one gives an empty list.
  for (int i = 0; i < count && !s.IsGroupEmpty(); ++i) {
    int v = 0;
    s.Set(v, name);
    values.push_back(v);
  }
}

}  // namespace zvn
