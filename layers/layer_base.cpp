/*
 * Composes a table of layers and one save/load layer into the shared draw target, and advances
 * transitions, pans, filters and movies by one step per Update call. An operation that changes the
 * picture usually has Capture record it before and after the change, then sets m_State, the
 * current mode and step, m_Progress and m_AfterAction. Update moves between the two pictures until
 * the progress runs out, and EndTransition reads m_AfterAction to choose the next state.
 * CreateWorkPlanes has to run before the first captured transition, because Capture copies into
 * its planes. Operations that depend on the state return without effect when it does not fit.
 */
#include "layers/layer_base.h"

#include <algorithm>

#include "graphics/dirty_grid.h"
#include "graphics/screen.h"
#include "graphics/transitions/screen_trans.h"
#include "layers/draw_context.h"
#include "platform/error_logger.h"
#include "platform/os/application.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

// Values of m_AfterAction: set when a transition starts, read once by EndTransition to pick the
// state that follows.
constexpr int kAfterIdle = 0;
constexpr int kAfterReturn = 1;
constexpr int kAfterSystemInput = 3;
constexpr int kAfterLoad = 4;
// A save/load screen shows and hides with a quick cross-fade.
constexpr int kSystemLayerMode = 46;
// Progress ends at 256, so a step of 64 takes four frames (64, 128, 192, 256), or one frame with
// the skip key held, which multiplies the step by 4.
constexpr int kSystemLayerStep = 64;

}  // namespace

// The filters get the same rule table the transitions use, so a rule defined once serves both.
ZLayerBase::ZLayerBase() { m_Filters.SetRuleTable(&m_Rules); }

ZLayerBase::~ZLayerBase() = default;

// m_Host is never null, which is why the rest of the code calls it without a check.
void ZLayerBase::SetHost(ZLayerHost* host) { m_Host = host != nullptr ? host : &m_DefaultHost; }

void ZLayerBase::SetScreen(CDIBDraw* screen) {
  m_Screen = screen;
  m_MoviePlayer.SetScreen(screen, CAppManager::GetMainObject());
}

void ZLayerBase::CreateWorkPlanes() {
  // Both planes have the size of the screen, so Capture can copy the whole target at 0,0.
  m_BeforePlane.CreateSurface(zvn::GetScreenWidth(), zvn::GetScreenHeight(), 0);
  m_AfterPlane.CreateSurface(zvn::GetScreenWidth(), zvn::GetScreenHeight(), 0);
}

bool ZLayerBase::CanDraw() { return m_Screen == nullptr || !m_Screen->IsMenuBarShown(); }

void ZLayerBase::Show(const RECT* rect) {
  if (m_Screen != nullptr) m_Screen->OnDraw(rect, 1);
}

void ZLayerBase::Present() { Show(nullptr); }

// --- the table ---

ZLayerInterface* ZLayerBase::GetLayer(int index) {
  if (index < 0 || index >= kLayerCount) {
    // A bad number is reported, but the caller still gets an object it can call, so callers need
    // no null check.
    ReportErrorF("%s(%d)", "存在しないレイヤー番号が指定されています."_sj, index);
    return &m_InertLayer;
  }
  // Raising the count can leave holes: GetLayer(7) on a table of 3 makes the count 8 while entries
  // 3 to 6 stay null. Loops over the table therefore test each entry.
  if (index >= m_LayerCount) m_LayerCount = index + 1;
  std::unique_ptr<ZLayer>& entry = m_Layers[static_cast<size_t>(index)];
  if (!entry) entry = std::make_unique<ZLayer>();
  return entry.get();
}

ZLayer* ZLayerBase::FindLayer(int index) const {
  if (index < 0 || index >= kLayerCount) return nullptr;
  return m_Layers[static_cast<size_t>(index)].get();
}

ZLayer* ZLayerBase::TopMostLayer() {
  // With no layer in use the new one becomes layer 0; otherwise it goes directly above the highest
  // filled entry, and holes further down are not reused.
  int index = 0;
  for (int i = m_LayerCount - 1; i >= 0; --i) {
    if (m_Layers[static_cast<size_t>(i)]) {
      index = i + 1;
      break;
    }
  }
  if (index >= kLayerCount) {
    ErrorLogger().Out("Err. TopMostLayer()");
    return nullptr;
  }
  m_LayerCount = std::max(m_LayerCount, index + 1);
  m_Layers[static_cast<size_t>(index)] = std::make_unique<ZLayer>();
  return m_Layers[static_cast<size_t>(index)].get();
}

int ZLayerBase::FindTopLayerByType(int type) {
  for (int i = m_LayerCount - 1; i >= 0; --i) {
    const ZLayer* layer = m_Layers[static_cast<size_t>(i)].get();
    if (layer != nullptr && layer->GetPageType() == type) return i;
  }
  return -1;
}

bool ZLayerBase::IsAnyLayerWaiting() {
  for (int i = 0; i < m_LayerCount; ++i) {
    ZLayer* layer = m_Layers[static_cast<size_t>(i)].get();
    if (layer != nullptr && layer->IsWaiting()) return true;
  }
  return false;
}

void ZLayerBase::ClearAllReadyFiles() {
  for (int i = 0; i < m_LayerCount; ++i) {
    if (ZLayer* layer = m_Layers[static_cast<size_t>(i)].get()) layer->ClearReadyFile();
  }
}

void ZLayerBase::CommitAllReadyFiles() {
  for (int i = 0; i < m_LayerCount; ++i) {
    if (ZLayer* layer = m_Layers[static_cast<size_t>(i)].get()) layer->CommitReadyFile();
  }
}

// --- transition settings ---

bool ZLayerBase::IsValidTransMode(int mode) {
  if (mode <= 0) return true;
  // The size test comes first so that the procedure table is only asked about modes inside it.
  if (mode < zvn::kTransitionTableSize && zvn::GetTransitionProc(mode) != nullptr) return true;
  if (mode >= 100 && mode <= 115) return true;
  // A rule mode counts as valid only once a file has been defined for it; the image itself is not
  // loaded here.
  const int rule = ZTransRules::Index(mode);
  if (rule >= 0 && !m_Rules.files[static_cast<size_t>(rule)].empty()) return true;
  ReportErrorF("%s", "定義されていない画面切替の方法が設定されました."_sj);
  return false;
}

// The step counts only for a mode that draws a transition; without one
// (mode 0, "no transition") any step is taken silently.
int ZLayerBase::CheckedStep(int mode, int step) {
  if (step > 0) return step;
  if (mode <= 0) return kDefaultStep;
  ReportErrorF("%s(%d)", "画面切替の速度には 1 以上を指定してください."_sj, step);
  return kDefaultStep;
}

void ZLayerBase::SetScreenTrans(int mode, int step) {
  m_ScreenTransMode = IsValidTransMode(mode) ? mode : 0;
  // The step is checked against the stored mode, not the argument. A rejected mode has become 0 by
  // now, so a step of 0 passed with it turns into 255 without a second error report.
  m_ScreenTransStep = CheckedStep(m_ScreenTransMode, step);
}

void ZLayerBase::SetDialogTrans(int mode, int step) {
  m_DialogTransMode = IsValidTransMode(mode) ? mode : 0;
  m_DialogTransStep = CheckedStep(m_DialogTransMode, step);
}

// --- composing ---

void ZLayerBase::Refresh() {
  // While the save/load screen is shown only that layer is updated. The table layers stand still
  // but are still drawn beneath it by Render.
  if (m_SystemLayerShown && m_SystemLayer) {
    m_SystemLayer->Update();
  } else {
    for (int i = m_LayerCount - 1; i >= 0; --i) {
      if (ZLayer* layer = m_Layers[static_cast<size_t>(i)].get()) layer->Update();
    }
  }
  Render();
}

void ZLayerBase::DrawLayers(int from, int to) {
  for (int i = std::max(from, 0); i <= to && i < m_LayerCount; ++i) {
    if (ZLayer* layer = m_Layers[static_cast<size_t>(i)].get()) layer->Draw();
  }
}

void ZLayerBase::Render() {
  const bool filtered = m_Filters.Tick();
  ZDirtyRectGrid* grid = zvn::GetDirtyGrid();
  // A filter affects pixels no layer marked as changed, so the whole screen is marked while one
  // runs. m_FilteredLastFrame adds one more full redraw after the last filter stops, which
  // replaces its result with the plain layers.
  if ((filtered || m_FilteredLastFrame) && grid != nullptr) grid->SetAllDirty();
  if (filtered && zvn::GetDrawTarget() != nullptr) {
    RenderFiltered();
  } else {
    DrawLayers(0, m_LayerCount - 1);
  }
  m_FilteredLastFrame = filtered;
  if (m_SystemLayerShown && m_SystemLayer) m_SystemLayer->Draw();
}

// The layers up to each filter's layer are drawn into one plane and the
// filter writes the result into the other; the parity makes the last
// filter write into the screen target, where the layers above it follow.
void ZLayerBase::RenderFiltered() {
  CDIBPlane* screen = zvn::GetDrawTarget();
  m_FilterPlane.Resize(zvn::GetScreenWidth(), zvn::GetScreenHeight());
  const int n = m_Filters.GetCount();
  int last = -1;
  for (int i = 0; i < n; ++i) {
    const int top = std::min(m_Filters.GetLayer(i), m_LayerCount - 1);
    // With two filters, filter 0 has (2+0)%2 = 0: layers go to the screen target and the result to
    // the work plane. Filter 1 has (2+1)%2 = 1: its layers are added to the work plane and the
    // result lands in the screen target.
    const bool intoWork = (n + i) % 2 == 1;
    CDIBPlane* drawn = intoWork ? &m_FilterPlane : screen;
    zvn::SetDrawTarget(drawn);
    DrawLayers(last + 1, top);
    m_Filters.Apply(i, intoWork ? *screen : m_FilterPlane, *drawn);
    // The maximum keeps a filter with a lower layer than the one before from causing layers to be
    // drawn twice; for it DrawLayers gets an empty range.
    last = std::max(last, top);
  }
  // The target was switched in the loop and must be put back before the remaining layers are
  // drawn, since later code asks for it globally.
  zvn::SetDrawTarget(screen);
  DrawLayers(last + 1, m_LayerCount - 1);
}

void ZLayerBase::Capture(const std::function<void()>& change) {
  // The order matters: the old picture must be drawn and saved before change() runs. Without a
  // target the change is still made, only the copies are left out. Putting the old picture back at
  // the end keeps the new one from showing before the first transition frame.
  CDIBPlane* target = zvn::GetDrawTarget();
  Refresh();
  if (target != nullptr) m_BeforePlane.BltFast(target, 0, 0, nullptr, nullptr, nullptr);
  change();
  Refresh();
  if (target != nullptr) {
    m_AfterPlane.BltFast(target, 0, 0, nullptr, nullptr, nullptr);
    target->BltFast(&m_BeforePlane, 0, 0, nullptr, nullptr, nullptr);
  }
}

void ZLayerBase::MarkWholeScreenDirty() {
  if (ZDirtyRectGrid* grid = zvn::GetDirtyGrid()) grid->AddRect(0, 0, zvn::GetScreenWidth(), zvn::GetScreenHeight());
}

// --- the frame step ---

void ZLayerBase::Update() {
  switch (m_State) {
    case kStateIdle:
    case kStateSystemInput:
      // The save/load layer has finished its input, so the screen is hidden; that starts another
      // transition, which returns to the state saved when it was shown.
      if (m_State == kStateSystemInput && !(m_SystemLayer && m_SystemLayer->IsWaiting())) {
        ShowSystemLayer(-1);
        return;
      }
      break;
    case kStateTransition: {
      TransitionProc proc = zvn::GetTransitionProc(m_CurrentMode);
      // Mode 0 arrives here too: operations enter the transition state even without a visible
      // effect, and the next Update ends it at once through the same EndTransition path.
      if (m_CurrentMode < 1 || (m_CurrentMode < zvn::kTransitionTableSize && proc == nullptr)) {
        EndTransition();
        return;
      }
      m_Progress += m_Host->IsSkipPress() ? m_CurrentStep * 4 : m_CurrentStep;
      bool finished;
      if (m_CurrentMode < zvn::kTransitionTableSize) {
        // The cap gives the last frame exactly 256. With the default step of 255 the progress goes
        // 255, then 510 cut to 256, so the transition takes two frames.
        m_Progress = std::min(m_Progress, 256);
        if (CDIBPlane* target = zvn::GetDrawTarget()) {
          // The old picture is laid down afresh each frame, so the procedure blends onto it and
          // not onto its own previous result.
          target->BltFast(&m_BeforePlane, 0, 0, nullptr, nullptr, nullptr);
          proc(target, &m_AfterPlane, 0, 0, m_Progress, 0, 255, nullptr);
        }
        finished = m_Progress >= 256;
      } else if (m_CurrentMode < ZTransRules::kFirst) {
        // Mode 100 becomes kind 0, the first slide, and mode 108 kind 8, the first tile flip.
        // These decide for themselves when they end.
        finished = StepSlideTransition(m_CurrentMode - 100);
      } else {
        m_Progress = std::min(m_Progress, 256);
        DrawRuleFrame();
        finished = m_Progress >= 256;
      }
      if (finished) EndTransition();
      Show(nullptr);
      FrameTail();
      return;
    }
    case kStatePan:
      StepPan();
      Show(nullptr);
      FrameTail();
      return;
    case kStateClickWait:
      if (m_Host->IsLeftPush() || m_Host->IsRightPush()) {
        for (int index : m_HiddenLayers) {
          if (ZLayer* layer = index < m_LayerCount ? FindLayer(index) : nullptr) layer->ShowPage();
        }
        m_State = kStateIdle;
      }
      // Render without Refresh: the layers are drawn but not updated while the game waits for the
      // click.
      Render();
      Show(nullptr);
      FrameTail();
      return;
    case kStateDialogInput: {
      const int index = FindTopLayerByType(m_AwaitedPageType);
      if (index < 0) {
        // Nothing can end this input any more: give the game back.
        ErrorLogger().Out("%s", "ダイアログの入力で問題が発生した."_sj);
        m_AwaitedPageType = -1;
        m_DialogLayer = -1;
        m_State = kStateIdle;
        return;
      }
      // FindLayer cannot return null here, as the index was just found in the table. While the
      // page still waits, the frame goes on to the idle drawing below.
      if (!FindLayer(index)->IsWaiting()) {
        CloseDialog();
        m_AwaitedPageType = -1;
        return;
      }
      break;
    }
    case kStateMovie:
      if (m_MoviePlayer.IsPlay()) {
        m_MoviePlayer.Update();
        const RECT rect = m_MoviePlayer.GetRect();
        if (m_Screen && rect.right > rect.left && rect.bottom > rect.top) m_Screen->OnDraw(&rect, 0);
        if (m_MovieClickSkip && (m_Host->IsLeftPush() || m_Host->IsRightPush())) m_MoviePlayer.Stop();
        // Asked again because Update or a click may have ended the movie just now; in that case
        // the code falls through and cleans up in the same frame.
        if (m_MoviePlayer.IsPlay()) {
          FrameTail();
          return;
        }
      }
      m_MoviePlayer.Close();
      // PlayMovie cleared the target, so everything has to be redrawn, not just what the layers
      // mark as changed.
      MarkWholeScreenDirty();
      Refresh();
      m_Host->UnhideCursor();
      m_State = kStateIdle;
      Show(nullptr);
      FrameTail();
      return;
    default:
      m_State = kStateIdle;
      return;
  }
  // Idle drawing: only what changed is shown.
  Refresh();
  if (ZDirtyRectGrid* grid = zvn::GetDirtyGrid()) {
    RECT box{};
    grid->GetBoundingRect(&box);
    // Reset after reading the box, so the next idle frame collects only its own changes.
    grid->Reset();
    if (box.right > 0) Show(&box);
  }
  FrameTail();
}

void ZLayerBase::FrameTail() {
  if (m_State == kStateIdle) {
    // The count is not cleared by other states, so the idle frames need not be consecutive;
    // cleanup comes on the 101st.
    ++m_IdleFrames;
    if (m_IdleFrames > kIdleFramesBeforeCleanup) {
      RemoveIdleEmptyLayers();
      m_IdleFrames = 0;
    }
  }
  UpdateMenuItems();
  m_Host->ClearFrameRequests();
}

// Trims from the top and stops at the first layer with content, so an empty layer below a used one
// stays. With layer 3 in use, 4 null and 5 empty, the count goes from 6 to 4. Pointers to trimmed
// layers are dead afterwards.
void ZLayerBase::RemoveIdleEmptyLayers() {
  for (int i = m_LayerCount - 1; i >= 0; --i) {
    std::unique_ptr<ZLayer>& entry = m_Layers[static_cast<size_t>(i)];
    if (entry && !entry->IsEmpty()) break;
    entry.reset();
    m_LayerCount = i;
  }
}

// The save/load screen is the only way to load, so without it neither
// loading nor saving is offered.
void ZLayerBase::UpdateMenuItems() {
  const bool hasSaveScreen = m_SystemLayer && m_SystemLayer->GetPageType() == kLayerTypeSaveScreen;
  const bool load = !m_Host->IsNativeModeRunning() &&
                    (m_State == kStateIdle || m_State == kStateClickWait || m_State == kStateDialogInput) &&
                    hasSaveScreen;
  const bool save = load && m_Host->CanSave();
  // The flags hold what the menu was last told, so the host is called only when something changes.
  if (load != m_LoadItemsOn) {
    m_Host->EnableMenuItem(11, load);
    m_Host->EnableMenuItem(13, load);
    m_LoadItemsOn = load;
  }
  if (save != m_SaveItemsOn) {
    m_Host->EnableMenuItem(12, save);
    m_Host->EnableMenuItem(14, save);
    m_SaveItemsOn = save;
  }
}

void ZLayerBase::EndTransition() {
  switch (m_AfterAction) {
    case kAfterReturn:
      m_State = m_SavedState;
      if (m_State == kStateDialogInput) {
        // Input starts only now that the page is fully shown. This serves a newly opened page and
        // also one whose input ShowSystemLayer ended. If no such layer exists, FindLayer(-1) gives
        // null.
        if (ZLayer* layer = FindLayer(FindTopLayerByType(m_AwaitedPageType))) layer->StartInput();
      }
      break;
    case kAfterSystemInput:
      m_State = kStateSystemInput;
      if (m_SystemLayer) m_SystemLayer->StartInput();
      break;
    case kAfterLoad:
      // Pending files are cleared first, so the commit leaves just layer 0 with something to show.
      ClearAllReadyFiles();
      GetLayer(0)->LoadReadyFile("<:0:>");
      CommitAllReadyFiles();
      m_SystemLayerShown = false;
      MarkWholeScreenDirty();
      m_State = kStateIdle;
      break;
    default:
      m_State = kStateIdle;
      break;
  }
}

// --- operations that start a transition ---

void ZLayerBase::StartScreenTrans() {
  if (m_State != kStateIdle) return;
  m_CurrentMode = BeginTransitionMode(m_ScreenTransMode);
  m_CurrentStep = m_ScreenTransStep;
  const bool pan = m_PanTrack.IsSet();
  // A pan draws its own image over the screen and needs no before and after pictures, so the files
  // are committed directly.
  if (m_CurrentMode <= 0 || pan) {
    CommitAllReadyFiles();
  } else {
    Capture([this] { CommitAllReadyFiles(); });
  }
  m_AfterAction = kAfterIdle;
  if (pan) {
    m_State = kStatePan;
    m_Progress = 0;
    // Starts as the whole image, which is what shows if the first segment gives no rectangle.
    m_PanRect = m_PanTrack.GetImage().GetRect();
  } else {
    m_State = kStateTransition;
    m_Progress = StartProgress();
  }
}

void ZLayerBase::StartDialogTransition(int awaitedType) {
  // The saved state is set to dialog input, so the kAfterReturn path lands there instead of in the
  // earlier state.
  m_SavedState = kStateDialogInput;
  m_State = kStateTransition;
  m_AfterAction = kAfterReturn;
  m_AwaitedPageType = awaitedType;
  m_Progress = StartProgress();
}

void ZLayerBase::OpenPage(const std::string& fileName, int x, int y, int awaitedType,
                          const std::function<void(ZLayer&)>& fill) {
  if (m_State != kStateIdle) return;
  ZLayer* layer = TopMostLayer();
  if (layer == nullptr) return;
  // The highest counted entry is always filled: GetLayer fills what it counts and the trimming
  // stops at a filled entry. The new layer is therefore the last one counted.
  m_DialogLayer = m_LayerCount - 1;
  m_CurrentMode = BeginTransitionMode(m_DialogTransMode);
  m_CurrentStep = m_DialogTransStep;
  auto change = [&] {
    layer->LoadPageFile(fileName);
    layer->SetPos(x, y);
    fill(*layer);
  };
  if (m_CurrentMode > 0) {
    Capture(change);
  } else {
    change();
    Refresh();
  }
  StartDialogTransition(awaitedType);
}

void ZLayerBase::OpenDialog(const std::string& fileName, int x, int y, const std::string& text) {
  OpenPage(fileName, x, y, kLayerTypeDialog, [&](ZLayer& layer) { layer.PutText(text.c_str(), 0); });
}

void ZLayerBase::OpenButtonPage(const std::string& fileName, int x, int y, const std::vector<int>& pairs) {
  OpenPage(fileName, x, y, kLayerTypeButton, [&](ZLayer& layer) {
    // The list holds number and pattern in turn: {3, 1, 5, 0} sets 3 to 1 and 5 to 0. An odd value
    // left at the end is ignored.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) layer.SetDrawPattern(pairs[i], pairs[i + 1]);
  });
}

// The dialog's own layer is closed: a layer opened above it meanwhile stays.
void ZLayerBase::CloseDialog() {
  if (m_State != kStateDialogInput) return;
  m_CurrentMode = BeginTransitionMode(m_DialogTransMode);
  m_CurrentStep = m_DialogTransStep;
  ZLayer* layer = FindLayer(m_DialogLayer);
  auto change = [layer] {
    // Only the page goes; the entry stays in the table until RemoveIdleEmptyLayers finds it empty
    // at the top.
    if (layer != nullptr) layer->ClearPageFile();
  };
  if (m_CurrentMode > 0) {
    Capture(change);
  } else {
    change();
    Refresh();
  }
  m_DialogLayer = -1;
  m_State = kStateTransition;
  m_AfterAction = kAfterIdle;
  m_Progress = StartProgress();
}

// --- the save/load screen ---

void ZLayerBase::LoadSystemLayer(const std::string& fileName, int x, int y) {
  if (!m_SystemLayer) m_SystemLayer = std::make_unique<ZLayer>();
  m_SystemLayer->LoadPageFile(fileName);
  m_SystemLayer->SetPos(x, y);
}

void ZLayerBase::ShowSystemLayer(int mode) {
  if (!m_SystemLayer) return;
  // A mode of 0 or more shows the screen and a negative one hides it. The state test applies to
  // showing only, because hiding is started from the system input state.
  const bool showing = mode >= 0;
  if (showing) {
    if (m_State != kStateIdle && m_State != kStateClickWait && m_State != kStateDialogInput) return;
    if (ZLayer* layer = FindLayer(FindTopLayerByType(m_AwaitedPageType))) layer->EndInput();
    m_SavedState = m_State;
  }
  if (showing == m_SystemLayerShown) return;
  Capture([this, mode, showing] {
    m_SystemLayer->SetMode(mode);
    m_SystemLayerShown = showing;
    // Marked inside the change, so Capture's second Refresh draws the whole new picture.
    MarkWholeScreenDirty();
  });
  m_State = kStateTransition;
  m_CurrentMode = kSystemLayerMode;
  m_CurrentStep = kSystemLayerStep;
  m_Progress = 0;
  m_AfterAction = showing ? kAfterSystemInput : kAfterReturn;
}

void ZLayerBase::SystemHide() {
  if (m_State != kStateIdle || m_SystemHideLayer.empty()) return;
  m_HiddenLayers.clear();
  for (int index : m_SystemHideLayer) {
    ZLayer* layer = index < m_LayerCount ? FindLayer(index) : nullptr;
    if (layer == nullptr) continue;
    // Only layers visible now are remembered, so the click does not bring up pages that were
    // already hidden.
    if (layer->IsPageVisible()) m_HiddenLayers.push_back(index);
    layer->HidePage();
  }
  m_State = kStateClickWait;
}

// The screen goes black and the sounds stop; a movie that does not open
// ends the movie state on the next frame.
void ZLayerBase::PlayMovie(const std::string& fileName, int fitMode, bool clickSkip) {
  if (CDIBPlane* target = zvn::GetDrawTarget()) target->Clear(0, nullptr);
  Show(nullptr);
  m_MovieClickSkip = clickSkip;
  m_Host->UpdateInput();
  m_Host->HideCursor();
  for (int item : {11, 12, 13, 14}) m_Host->EnableMenuItem(item, false);
  // The flags follow the direct calls above; otherwise UpdateMenuItems would see no difference
  // after the movie and leave the items disabled.
  m_LoadItemsOn = false;
  m_SaveItemsOn = false;
  m_Host->StopSounds();
  if (m_MoviePlayer.Open(fileName, fitMode)) m_MoviePlayer.Play();
  m_State = kStateMovie;
}

// --- filters and pan ---

void ZLayerBase::AddFilter(int layer, int kind, int p1, int p2, int p3, const std::vector<int>& options) {
  m_Filters.AddFilter(layer, kind, p1, p2, p3, &options);
}

void ZLayerBase::StartFilters() { m_Filters.StartFilters(); }

void ZLayerBase::EndFilters() { m_Filters.EndFilters(); }

// A segment that gives no rectangle keeps the last one on screen. A
// rectangle reaching outside the image is cut to it by the blit; an empty
// or inverted one shows nothing new that frame.
void ZLayerBase::StepPan() {
  // For a pan the progress counts frame time, not steps, so the skip key does not speed it up.
  m_Progress += zvn::GetFrameTime();
  if (!m_PanTrack.GetRect(m_PanRect, m_Progress)) {
    // The track is cleared so that the next StartScreenTrans runs a normal transition instead of
    // this pan again.
    m_PanTrack.Clear();
    EndTransition();
    // The pan covered the whole screen; the layers draw over all of it.
    MarkWholeScreenDirty();
    Refresh();
    return;
  }
  CDIBPlane* target = zvn::GetDrawTarget();
  if (target == nullptr || m_PanRect.right <= m_PanRect.left || m_PanRect.bottom <= m_PanRect.top) return;
  const SIZE screen{zvn::GetScreenWidth(), zvn::GetScreenHeight()};
  target->BltFast(&m_PanTrack.GetImage(), 0, 0, &m_PanRect, &screen, nullptr);
}

void ZLayerBase::SetPanImage(const std::string& fileName) { m_PanTrack.SetImage(fileName); }

void ZLayerBase::AddPanSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) {
  m_PanTrack.AddSegment(mode, duration, start, end, startSpeed);
}

// --- save data ---

void ZLayerBase::Store(ZSerializer& s) {
  s.SetMode(true);
  if (s.Start("LYR", 0)) {
    zvn::SetIntVector(s, m_SystemHideLayer, "m_SystemHideLayer", true);
    s.Set(m_ScreenTransMode, "m_ScreenTransMode");
    s.Set(m_ScreenTransStep, "m_ScreenTransStep");
    s.Set(m_DialogTransMode, "m_DialogTransMode");
    s.Set(m_DialogTransStep, "m_DialogTransStep");
    s.End();
  }
  m_Filters.Store(s);
  m_PanTrack.Store(s);
}

// A save from another build may hold modes or steps this one cannot run:
// they are checked as if the script had set them.
void ZLayerBase::Restore(ZSerializer& s) {
  m_HiddenLayers.clear();
  s.SetMode(false);
  if (s.Start("LYR", 0)) {
    // Read into locals first, so unchecked values never reach the members. If the group is absent,
    // the current settings stay.
    int screenMode = 0, screenStep = kDefaultStep, dialogMode = 0, dialogStep = kDefaultStep;
    zvn::SetIntVector(s, m_SystemHideLayer, "m_SystemHideLayer", false);
    s.Set(screenMode, "m_ScreenTransMode");
    s.Set(screenStep, "m_ScreenTransStep");
    s.Set(dialogMode, "m_DialogTransMode");
    s.Set(dialogStep, "m_DialogTransStep");
    s.End();
    SetScreenTrans(screenMode, screenStep);
    SetDialogTrans(dialogMode, dialogStep);
  }
  // Set to true so the next UpdateMenuItems, which computes false during the transition, sees a
  // difference and sends the disable calls again.
  m_LoadItemsOn = true;
  m_SaveItemsOn = true;
  if (CDIBPlane* target = zvn::GetDrawTarget()) m_BeforePlane.BltFast(target, 0, 0, nullptr, nullptr, nullptr);
  // The picture to fade to is plain black, and the layers themselves are replaced only when the
  // fade ends, under kAfterLoad.
  m_AfterPlane.Clear(0, nullptr);
  m_State = kStateTransition;
  m_SavedState = kStateIdle;
  m_Progress = 0;
  m_CurrentMode = kSystemLayerMode;
  m_CurrentStep = kSystemLayerStep;
  m_AfterAction = kAfterLoad;
  m_AwaitedPageType = -1;
  m_DialogLayer = -1;
  m_Filters.Restore(s);
  m_PanTrack.Restore(s);
}
