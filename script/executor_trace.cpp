/*
 * Turns calls on the layers, sound, engine and game host into text lines in one shared ZTraceLog,
 * which stamps them with the clock's current frame. Most methods only write their line; the rest
 * also keep the small state that later queries read, such as waiting flags, busy frames and play
 * time. Time passes only through the Update methods, and clicks are read from the shared clock, so
 * a caller sets up the clock before it updates and polls. Results of ended inputs go back to the
 * script through the shared ZEngineState.
 */
#include "script/executor_trace.h"

#include <cstdarg>
#include <cstdio>

#include "script/field_readers.h"

namespace {

// The attribute lets the compiler check the arguments against the format: argument 1 is the
// format, and the values start at argument 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass below uses up its argument list, so it works on a copy and leaves args
  // intact for the writing pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A formatting error gives a negative n and so an empty string, as does a result of length 0.
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The size includes the terminating null, which lands on the string's own terminator; with
  // out.size() alone the last character would be cut.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

std::string Fixed(ZFixed v) { return FixedToStr(v); }

// Gives the layer type number for a file name. The order of the table is the numbering, so "zan"
// gives 1 and "zbt" gives 2; moving an entry changes which pages IsAnyLayerWaiting treats as
// buttons. A name without an extension counts as an image, and an unknown extension gives -1, the
// same value as an empty layer.
int TypeOfFile(const std::string& name) {
  static const char* const kTypes[] = {"zan", "zbt", "ztx", "zpb", "zdg", "zst", "zct", "zsv", "zmb", "zcm"};
  const std::string ext = GetLowerExtension(name);
  if (ext.empty() || ext == "bmp" || ext == "zga" || ext == "jpg" || ext == "jpeg") return kLayerTypeImage;
  // The bound is the table's length and must change with it.
  for (int i = 0; i < 10; ++i)
    if (ext == kTypes[i]) return i + 1;
  return -1;
}

// Writes a list as it appears in the trace: 3 and 5 give "[3,5]", an empty list gives "[]".
std::string Ints(const std::vector<int>& values) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) s.append(i ? "," : "").append(std::to_string(values[i]));
  return "[" + s + "]";
}

}  // namespace

std::vector<std::string> ZTraceLog::Calls() const {
  std::vector<std::string> calls;
  for (const Entry& e : m_Entries) calls.push_back(e.call);
  return calls;
}

// Puts the layer's index in front, so that StartInput on layer 3 reads "L3.StartInput".
void ZTraceLayer::Log(const std::string& call) {
  m_Log.Add(std::string("L").append(std::to_string(m_Index)).append(".").append(call));
}

void ZTraceLayer::LoadReadyFile(const std::string& fileName) {
  m_PageType = TypeOfFile(fileName);
  Log("LoadReadyFile " + fileName);
}
void ZTraceLayer::ClearReadyFile() {
  m_PageType = -1;
  m_Waiting = false;
  Log("ClearReadyFile");
}
void ZTraceLayer::SetPos(int x, int y) { Log(Format("SetPos %d %d", x, y)); }
void ZTraceLayer::StartInput() {
  // The flag stays up until EndInput or ClearReadyFile; IsAnyLayerWaiting calls EndInput at a
  // click.
  m_Waiting = true;
  Log("StartInput");
}
void ZTraceLayer::PutText(const char* text, int option) { Log(Format("PutText %s %d", text, option)); }
void ZTraceLayer::DrawReserve(int count) { Log(Format("DrawReserve %d", count)); }
// A negative anime takes the handle out of m_Anims, after which AnimGetValue answers
// -zvn::kFixedOne for it.
void ZTraceLayer::AnimSet(int handle, int anime) {
  if (anime < 0)
    m_Anims.erase(handle);
  else
    m_Anims[handle] = anime;
  Log(Format("AnimSet %d %d", handle, anime));
}
void ZTraceLayer::AnimRequest(int handle, int anime) {
  m_Anims[handle] = anime;
  Log(Format("AnimRequest %d %d", handle, anime));
}
void ZTraceLayer::AnimPlayAt(int handle, int anime, int x, int y) {
  m_Anims[handle] = anime;
  Log(Format("AnimPlayAt %d %d %d %d", handle, anime, x, y));
}
void ZTraceLayer::AnimSetPos(int handle, int x, int y) { Log(Format("AnimSetPos %d %d %d", handle, x, y)); }
void ZTraceLayer::AnimStart(int handle) { Log(Format("AnimStart %d", handle)); }
void ZTraceLayer::AnimStop(int handle) { Log(Format("AnimStop %d", handle)); }
// Has three answers: minus one in fixed point for a handle without an animation, the value preset
// in animValues if there is one, and otherwise 0.
ZFixed ZTraceLayer::AnimGetValue(int handle) {
  Log(Format("AnimGetValue %d", handle));
  if (!m_Anims.count(handle)) return -zvn::kFixedOne;
  auto it = animValues.find(handle);
  return it == animValues.end() ? 0 : it->second;
}
void ZTraceLayer::TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) {
  Log(Format("TrailSet %d %d %d %d %d", trail, copies, alphaPercent, delay, order ? 1 : 0));
}
void ZTraceLayer::SetDrawPattern(int drawNo, int anime) { Log(Format("SetDrawPattern %d %d", drawNo, anime)); }
void ZTraceLayer::ButtonSetCheck(int button, bool check) { Log(Format("ButtonSetCheck %d %d", button, check ? 1 : 0)); }
void ZTraceLayer::ButtonSetEnable(int button, bool enable) {
  Log(Format("ButtonSetEnable %d %d", button, enable ? 1 : 0));
}
void ZTraceLayer::ButtonSetVisible(int button, bool visible) {
  Log(Format("ButtonSetVisible %d %d", button, visible ? 1 : 0));
}
void ZTraceLayer::ButtonSetReturn(int button, bool ret) { Log(Format("ButtonSetReturn %d %d", button, ret ? 1 : 0)); }
void ZTraceLayer::LabelDrawAll() { Log("LabelDrawAll"); }
void ZTraceLayer::LabelSetText(int label, const char* text) { Log(Format("LabelSetText %d %s", label, text)); }
void ZTraceLayer::LabelSetPos(int label, int x, int y) { Log(Format("LabelSetPos %d %d %d", label, x, y)); }
void ZTraceLayer::LabelSetVisible(int label, bool visible) {
  Log(Format("LabelSetVisible %d %d", label, visible ? 1 : 0));
}
void ZTraceLayer::StaticCounterShow(int index) { Log(Format("StaticCounterShow %d", index)); }
void ZTraceLayer::StaticCounterHide(int index) { Log(Format("StaticCounterHide %d", index)); }
void ZTraceLayer::StaticCounterSetValue(int index, ZFixed value) {
  // The temporary string from Fixed lives until the end of the full statement, so its c_str() is
  // still valid while Format reads it.
  Log(Format("StaticCounterSetValue %d %s", index, Fixed(value).c_str()));
}
void ZTraceLayer::CounterSetFormat(int counter, int format) { Log(Format("CounterSetFormat %d %d", counter, format)); }
void ZTraceLayer::CounterSetPos(int counter, int x, int y) { Log(Format("CounterSetPos %d %d %d", counter, x, y)); }
void ZTraceLayer::CounterShow(int counter) { Log(Format("CounterShow %d", counter)); }
void ZTraceLayer::CounterHide(int counter) { Log(Format("CounterHide %d", counter)); }
void ZTraceLayer::CounterSetValue(int counter, ZFixed value) {
  Log(Format("CounterSetValue %d %s", counter, Fixed(value).c_str()));
}
void ZTraceLayer::OneShotNumber(int format, int x, int y, ZFixed value) {
  Log(Format("OneShotNumber %d %d %d %s", format, x, y, Fixed(value).c_str()));
}
void ZTraceLayer::OneShotAnime(int anime, int x, int y) { Log(Format("OneShotAnime %d %d %d", anime, x, y)); }
void ZTraceLayer::OneShotClear() { Log("OneShotClear"); }
void ZTraceLayer::BarSetValue(int bar, ZFixed value) { Log(Format("BarSetValue %d %s", bar, Fixed(value).c_str())); }
void ZTraceLayer::BarShow(int bar, int x, int y) { Log(Format("BarShow %d %d %d", bar, x, y)); }
void ZTraceLayer::BarHide(int bar) { Log(Format("BarHide %d", bar)); }

// Keeps references only: the log, the clock and the engine state must outlive this object and the
// layers it creates.
ZTraceLayerBase::ZTraceLayerBase(ZTraceLog& log, const ZTraceClock& clock, ZEngineState& app)
    : m_Log(log), m_Clock(clock), m_App(app) {}

ZTraceLayerBase::~ZTraceLayerBase() = default;

void ZTraceLayerBase::SetScreen(CDIBDraw*) { m_Log.Add("LB.SetScreen"); }
void ZTraceLayerBase::CreateWorkPlanes() { m_Log.Add("LB.CreateWorkPlanes"); }
void ZTraceLayerBase::SetUnivTransRule(int number, const std::string& ruleFile, int vague) {
  m_Log.Add(Format("LB.SetUnivTransRule %d %s %d", number, ruleFile.c_str(), vague));
}
void ZTraceLayerBase::LoadSystemLayer(const std::string& fileName, int x, int y) {
  m_Log.Add(Format("LB.LoadSystemLayer %s %d %d", fileName.c_str(), x, y));
}
void ZTraceLayerBase::ShowSystemLayer(int mode) { m_Log.Add(Format("LB.ShowSystemLayer %d", mode)); }
void ZTraceLayerBase::SystemHide() { m_Log.Add("LB.SystemHide " + Ints(m_SystemHideLayer)); }

// Each call uses up one choice, so callers ask once per ended input. The position stops at the end
// of the list, so choices appended after it ran out are still used.
int ZTraceLayerBase::NextChoice() { return m_NextChoice < choices.size() ? choices[m_NextChoice++] : 0; }

// State 1 is set by StartScreenTrans and state 4 by OpenDialog and OpenButtonPage. A click during
// a transition has no effect here, as only one branch runs per call.
void ZTraceLayerBase::Update() {
  if (m_State == 1) {
    // Counts down before testing: with 3 busy frames the third Update returns to idle.
    if (--m_BusyFrames <= 0) m_State = kStateIdle;
  } else if (m_State == 4 && m_Clock.leftPush) {
    m_App.LastSelect = NextChoice();
    m_Log.Add(Format("LB.DialogEnd %d", m_App.LastSelect));
    m_State = kStateIdle;
  }
}

// Creates the layer on first request and keeps ownership; the pointer stays valid as long as this
// object. The index is not checked and must lie from 0 to kLayerCount - 1.
ZLayerInterface* ZTraceLayerBase::GetLayer(int index) {
  auto& slot = m_Layers[static_cast<std::size_t>(index)];
  if (!slot) slot = std::make_unique<ZTraceLayer>(index, m_Log);
  return slot.get();
}

// Searches from the highest index down, so with images on layers 2 and 5 it gives 5. Slots that
// were never requested are null and are skipped.
int ZTraceLayerBase::FindTopLayerByType(int type) {
  for (int i = kLayerCount - 1; i >= 0; --i) {
    const auto& layer = m_Layers[static_cast<std::size_t>(i)];
    if (layer && layer->PageType() == type) return i;
  }
  return -1;
}

// More than a query: in a frame with a click it ends the input of the waiting layers and returns
// false, so it has to be polled in that frame for the click to count.
bool ZTraceLayerBase::IsAnyLayerWaiting() {
  bool waiting = false;
  for (auto& layer : m_Layers) {
    if (!layer || !layer->IsWaiting()) continue;
    if (m_Clock.leftPush) {
      layer->EndInput();
      const int type = layer->PageType();
      // Only these two types use up a choice; other pages just stop waiting. If layers 1 and 3
      // both wait as button pages and the choices are 7 and 8, layer 1 takes 7, layer 3 takes 8,
      // and LastSelect ends as 8.
      if (type == kLayerTypeButton || type == kLayerTypeClickMap) {
        m_App.LastSelect = NextChoice();
        m_Log.Add(Format("LB.ButtonEnd %d", m_App.LastSelect));
      }
    } else {
      waiting = true;
    }
  }
  return waiting;
}

void ZTraceLayerBase::ClearAllReadyFiles() {
  // Logged ahead of the loop, so the line comes before the ClearReadyFile lines of the single
  // layers.
  m_Log.Add("LB.ClearAllReadyFiles");
  for (auto& layer : m_Layers)
    if (layer) layer->ClearReadyFile();
}
void ZTraceLayerBase::SetScreenTrans(int mode, int step) { m_Log.Add(Format("LB.SetScreenTrans %d %d", mode, step)); }
void ZTraceLayerBase::SetDialogTrans(int mode, int step) { m_Log.Add(Format("LB.SetDialogTrans %d %d", mode, step)); }
void ZTraceLayerBase::StartScreenTrans() {
  m_Log.Add("LB.StartScreenTrans");
  // With 0 frames the state is left alone and the transition takes no time. The count is copied,
  // so a later change of transitionFrames affects only the next transition.
  if (transitionFrames > 0) {
    m_State = 1;
    m_BusyFrames = transitionFrames;
  }
}
void ZTraceLayerBase::AddFilter(int layer, int kind, int p1, int p2, int p3, const std::vector<int>& options) {
  // The format ends in a space to separate the numbers from the bracketed list added behind it.
  m_Log.Add(Format("LB.AddFilter %d %d %d %d %d ", layer, kind, p1, p2, p3) + Ints(options));
}
void ZTraceLayerBase::StartFilters() { m_Log.Add("LB.StartFilters"); }
void ZTraceLayerBase::EndFilters() { m_Log.Add("LB.EndFilters"); }
void ZTraceLayerBase::SetPanImage(const std::string& fileName) { m_Log.Add("LB.SetPanImage " + fileName); }
void ZTraceLayerBase::AddPanSegment(int mode, int duration, const RECT& s, const RECT& e, int startSpeed) {
  m_Log.Add(Format("LB.AddPanSegment %d %d (%d %d %d %d) (%d %d %d %d) %d", mode, duration, s.left, s.top, s.right,
                   s.bottom, e.left, e.top, e.right, e.bottom, startSpeed));
}
void ZTraceLayerBase::OpenDialog(const std::string& fileName, int x, int y, const std::string& text) {
  m_Log.Add(Format("LB.OpenDialog %s %d %d %s", fileName.c_str(), x, y, text.c_str()));
  // Keeps GetState from being idle until an Update sees a click and stores the choice.
  m_State = 4;
}
void ZTraceLayerBase::OpenButtonPage(const std::string& fileName, int x, int y, const std::vector<int>& pairs) {
  m_Log.Add(Format("LB.OpenButtonPage %s %d %d ", fileName.c_str(), x, y) + Ints(pairs));
  // Shares the dialog's state, so a button page also ends with an "LB.DialogEnd" line.
  m_State = 4;
}
// Leaves the state unchanged, so a movie takes no frames.
void ZTraceLayerBase::PlayMovie(const std::string& fileName, int fitMode, bool clickSkip) {
  m_Log.Add(Format("LB.PlayMovie %s %d %d", fileName.c_str(), fitMode, clickSkip ? 1 : 0));
}

void ZTraceChannel::Log(const std::string& call) { m_Log.Add(std::string(m_Name) + "." + call); }

// Advances the time since the last Play, then settles both kinds of wait. With 20 ms frames and an
// item of 1000 ms, the 50th Update after Play ends it; a looping item runs until Stop or FadeOut.
void ZTraceChannel::Update() {
  if (m_Playing) {
    m_SincePlayMs += m_Clock.elapsedMs;
    if (!m_Loop && m_SincePlayMs >= itemLengthMs) m_Playing = false;
  } else {
    // Time goes on after the item has ended, because a timed wait can outlast it.
    m_SincePlayMs += m_Clock.elapsedMs;
  }
  // Comes after the end test above, so a wait for the end is released in the same Update in which
  // the item finishes.
  if (!m_Playing) m_WaitForEnd = false;
  // The wait is measured from the last Play, not from SetWait: SetWait 300 called 200 ms after
  // Play has 100 ms left.
  if (m_WaitMs > 0 && m_SincePlayMs >= m_WaitMs) m_WaitMs = 0;
}
// An empty name is still logged but reported as a failure; playback already running is not
// touched.
bool ZTraceChannel::Load(const std::string& fileName) {
  m_Ready = fileName;
  Log("Load " + fileName);
  return !fileName.empty();
}
bool ZTraceChannel::Play(bool loop) {
  Log(Format("Play %d", loop ? 1 : 0));
  m_Playing = true;
  m_Loop = loop;
  // Starts the time over, for the item's length as well as for a timed wait still pending.
  m_SincePlayMs = 0;
  return true;
}
void ZTraceChannel::Stop() {
  Log("Stop");
  m_Playing = false;
}
// The sound ends at once and ms is only logged, so a wait for the end is released at the next
// Update.
void ZTraceChannel::FadeOut(int ms) {
  Log(Format("FadeOut %d", ms));
  m_Playing = false;
}
void ZTraceChannel::SetWait(int ms) {
  Log(Format("SetWait %d", ms));
  m_WaitMs = ms;
}
// While an item plays, the wait lasts until it stops and ms is not used; otherwise ms becomes a
// timed wait, as with SetWait.
void ZTraceChannel::WaitEnd(int ms) {
  Log(Format("WaitEnd %d", ms));
  if (m_Playing)
    m_WaitForEnd = true;
  else
    m_WaitMs = ms;
}

void ZTraceSeManager::SetFile(const std::string& fileName) { m_Log.Add("SE.SetFile " + fileName); }
void ZTraceSeManager::Play(int index) { m_Log.Add(Format("SE.Play %d", index)); }
void ZTraceSeManager::PlayLoop(int index) { m_Log.Add(Format("SE.PlayLoop %d", index)); }
void ZTraceSeManager::Stop(int index) { m_Log.Add(Format("SE.Stop %d", index)); }
void ZTraceSeManager::FadeOut(int index, int ms) { m_Log.Add(Format("SE.FadeOut %d %d", index, ms)); }
void ZTraceSeManager::StopAll() { m_Log.Add("SE.StopAll"); }

// Stores the text in the engine state as well, where other code can read it back; SetCursorFile
// does the same with its name.
void ZTraceEngine::SetCaption(const std::string& text) {
  m_App.SystemCaption = text;
  m_Log.Add("APP.SetCaption " + text);
}
void ZTraceEngine::SetCursorFile(const std::string& fileName) {
  m_App.CursorFileName = fileName;
  m_Log.Add("APP.SetCursorFile " + fileName);
}
void ZTraceEngine::HideCursor() { m_Log.Add("INPUT.HideCursor"); }
void ZTraceEngine::UnhideCursor() { m_Log.Add("INPUT.UnhideCursor"); }
void ZTraceEngine::ToggleFullScreen() { m_Log.Add("APP.ToggleFullScreen"); }
void ZTraceEngine::RequestScreenMode(bool fullScreen) {
  m_Log.Add(fullScreen ? "APP.RequestScreenMode full" : "APP.RequestScreenMode window");
}
void ZTraceEngine::OpenHelp() { m_Log.Add("APP.OpenHelp"); }
void ZTraceEngine::OpenHomePage() { m_Log.Add("APP.OpenHomePage"); }
void ZTraceEngine::TakeSnapshot() {
  ++snapshots;
  m_Log.Add("APP.TakeSnapshot");
}
void ZTraceEngine::SetVoiceSwitches(const std::string& switches) {
  voiceSwitches = switches;
  m_Log.Add("APP.SetVoiceSwitches " + switches);
}
// Returns immediately, so a message box never holds up a run.
void ZTraceEngine::ShowMessageBox(const std::string& caption, const std::string& text) {
  m_Log.Add("APP.MessageBox " + caption + " " + text);
}

// Writes no trace line of its own.
void ZTraceGameHost::ResetNativeMode() {
  m_App.SystemMode = 0;
  m_App.SystemStr.clear();
}

// Finishes the mode in a single step: mode 3 with the string "abc" and result 1 logs
// "HOST.NativeMode 3 abc -> 1".
void ZTraceGameHost::NativeModeStep() {
  m_Log.Add(Format("HOST.NativeMode %d %s -> %d", m_App.SystemMode, m_App.SystemStr.c_str(), result));
  m_App.InnerResult = result;
  // Has to come after the log line, which reads the mode and string cleared here; InnerResult is
  // kept for the script.
  ResetNativeMode();
}
