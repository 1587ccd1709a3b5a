/*
 * Runs a script one frame at a time. Step first lets pending waits hold the frame back, then
 * fetches lines from the top stack frame and passes them to a handler or to ShowText until that
 * frame stops delivering. Handlers share m_Services and the top frame's argument list, which Step
 * fills just before each call. One that must wait sets a wait member and yields, and the next Step
 * tests it. Calls and returns change the script stack and the local variable scopes together so
 * that their depths stay matched.
 */
#include "script/executor.h"

#include <algorithm>

#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/services_engine.h"
#include "script/services_layers.h"
#include "script/serializer.h"
#include "script/services_sound.h"
#include "script/variables.h"

namespace {

// What a missing argument reads as.
const ZValue kMissingArgument{};

}  // namespace

ZScriptExecutor::ZScriptExecutor(const ZScriptServices& services) : m_Services(services) { InitHandlerTable(); }

// Reset still calls into the variable manager, so that object must be alive when the executor is
// destroyed.
ZScriptExecutor::~ZScriptExecutor() { Reset(); }

void ZScriptExecutor::InitHandlerTable() {
  HandlerTable.fill(nullptr);
  InitFlowHandlers();
  InitSystemHandlers();
  InitLayerHandlers();
  InitAnimHandlers();
  InitSoundHandlers();
  InitDataHandlers();
}

// The name must have at least three characters, and its code is used as an index without a range
// check.
void ZScriptExecutor::Enter(const char* name, ScriptCommandHandler handler) {
  HandlerTable[static_cast<std::size_t>(CommandCode(name[0], name[1], name[2]))] = handler;
}

bool ZScriptExecutor::HasHandler(int code) const {
  return code >= 0 && code < ZCommandTable::kSize && HandlerTable[static_cast<std::size_t>(code)] != nullptr;
}

// A true result means the script is not finished, whether it ran lines or was held by a wait. The
// waits are tested in sequence, and the timed wait loses time only in frames where the three
// before it are over.
bool ZScriptExecutor::Step() {
  if (m_Stack.Empty()) return false;
  if (WaitForLayers) {
    if (m_Services.layers->IsAnyLayerWaiting()) return true;
    WaitForLayers = false;
  }
  if (WaitForBgm) {
    if (m_Services.bgm->IsWaiting()) return true;
    WaitForBgm = false;
  }
  if (WaitForVoice) {
    if (m_Services.voice->IsWaiting()) return true;
    WaitForVoice = false;
  }
  if (TimedWait()) return true;

  int code = 0;
  unsigned index = 0;
  bool alreadyRead = false;
  // Handlers push, pop and replace frames: the top is taken anew each time.
  // A new or reloaded frame counts its lines from 0, so the step counts them
  // too: after 999 lines the top frame yields, which ends the delivery.
  int lines = 0;
  for (;;) {
    if (lines >= kMaxLinesPerStep) m_Stack.Top().Yield();
    alreadyRead = false;
    if (!m_Stack.Top().FetchNextLine(code, index, &alreadyRead)) break;
    ++lines;
    ZScriptFile& top = m_Stack.Top();
    const ZScriptLine* line = top.GetLine(static_cast<int>(index));
    ReportScriptLine(line->m_LineNumber, line->m_Text);
    if (code > 0) {
      // Codes the command table accepts without a handler are skipped.
      if (!HasHandler(code)) continue;
      // Must precede the handler call, because the GetArg and SetArg helpers look at the list this
      // leaves in the top frame.
      top.EvaluateArguments(static_cast<int>(index), *m_Services.vars);
      (this->*HandlerTable[static_cast<std::size_t>(code)])();
    } else if (code == kLineCodeText) {
      ShowText(std::string(line->m_Text), alreadyRead);
    }
  }
  return !m_Stack.Top().IsEnded();
}

// The local variables are cleared, not pushed, since a jump does not come back to the file it
// leaves.
void ZScriptExecutor::JumpToFile(const std::string& fileName) {
  m_Services.vars->ClearLocalScope();
  m_Stack.JumpToFile(fileName);
}

void ZScriptExecutor::CallSubroutine(const std::string& fileName, const std::string& label,
                                     const std::vector<ZValue>& args) {
  m_Services.vars->PushLocalScope();
  m_Stack.CallSubroutine(fileName, label);
  // Top is the called frame only after the stack call; set earlier, the arguments would land in
  // the caller's frame.
  m_Stack.Top().SubCallArg = args;
}

void ZScriptExecutor::ReturnFromSubroutine(const std::vector<ZValue>& values) {
  if (m_Stack.Size() <= 1) {
    // The stack reports the return without a call; the scopes stay.
    m_Stack.ReturnFromSubroutine();
    return;
  }
  m_Stack.ReturnFromSubroutine();
  m_Services.vars->PopLocalScope();
  // After the pop, Top is the caller, which is where the returned values have to go.
  m_Stack.Top().SubCallRet = values;
}

// Without a text window the text is dropped with a warning and no wait is set, so the script
// continues at once.
void ZScriptExecutor::ShowText(const std::string& text, bool alreadyRead) {
  const int index = m_Services.layers->FindTopLayerByType(kLayerTypeTextWindow);
  if (index < 0 || index >= ZLayerBaseInterface::kLayerCount) {
    ReportWarning("%s", "文字を表示できるレイヤーが無いのに文字を表示しようとしています."_sj);
    return;
  }
  ZLayerInterface* layer = m_Services.layers->GetLayer(index);
  layer->PutText(text.c_str(), alreadyRead ? 1 : 0);
  layer->StartInput();
  WaitForLayers = true;
  YieldTop();
}

// With 100 ms left and 16 ms elapsed, 84 ms remain and the wait holds. When a wait ends the result
// is false, so Step runs lines in that same frame.
bool ZScriptExecutor::TimedWait() {
  const bool timed = TimedWaitMs > 0;
  if (!WaitForClick && !timed) return false;
  if (timed) {
    const std::uint32_t elapsed = m_Services.engine->GetElapsedTime();
    // Both are positive, so the difference cannot overflow.
    TimedWaitMs -= static_cast<int>(std::min<std::uint32_t>(elapsed, INT32_MAX));
  }
  const bool pushed = m_Services.engine->IsLeftPush();
  if (WaitForClick && timed) {
    if (!pushed && TimedWaitMs > 0) return true;
    // Only the combined wait records its outcome, and a click in the frame where the time runs out
    // counts as 1. A plain click wait leaves LastSelect alone.
    m_Services.app->LastSelect = pushed ? 1 : 0;
  } else if (WaitForClick) {
    if (!pushed) return true;
  } else if (TimedWaitMs > 0) {
    return true;
  }
  TimedWaitMs = 0;
  WaitForClick = false;
  return false;
}

void ZScriptExecutor::Reset() {
  m_Stack.Frames().clear();
  m_Services.vars->ResetLocalScopes();
}

void ZScriptExecutor::SaveState(ZSerializer& s) {
  s.SetMode(true);
  s.Start("ZSN", 0);
  s.Set(ZdtFName, "ZdtFName");
  s.Set(ZdtCallNum, "ZdtCallNum");
  s.Set(ZdtCnt, "ZdtCnt");
  s.End();
  m_Stack.Save(s);
}

// When the ZSN group is absent, the three table fields keep the values they had before the load.
void ZScriptExecutor::LoadState(ZSerializer& s) {
  s.SetMode(false);
  if (s.Start("ZSN", 0)) {
    s.Set(ZdtFName, "ZdtFName");
    s.Set(ZdtCallNum, "ZdtCallNum");
    s.Set(ZdtCnt, "ZdtCnt");
    s.End();
  }
  m_Stack.Load(s);
  if (!ZdtFName.empty()) {
    m_DataTable.Open(ZdtFName, ZdtCallNum);
    // Numbers above 4 are the string tables, matching the split in Open. With table 6 and a count
    // of 3, three strings are skipped and the next read gives the fourth.
    m_DataTable.Skip(ZdtCnt, ZdtCallNum > 4);
  }
  // A wait left over from the script running before the load would hold back the loaded one.
  TimedWaitMs = 0;
  WaitForClick = false;
  WaitForLayers = false;
  WaitForBgm = false;
  WaitForVoice = false;
}

int ZScriptExecutor::ArgCount() const {
  return m_Stack.Empty() ? 0 : static_cast<int>(m_Stack.Top().Argument.size());
}

// Returns a reference into the top frame's list, so it must not be kept once that frame is popped
// or its arguments change.
const ZValue& ZScriptExecutor::Arg(int i) const {
  if (i < 0 || i >= ArgCount()) return kMissingArgument;
  return m_Stack.Top().Argument[static_cast<std::size_t>(i)];
}

ZFixed ZScriptExecutor::GetArgNumber(int i) const {
  if (!HasArg(i)) return 0;
  return m_Services.vars->GetNumber(Arg(i));
}

int ZScriptExecutor::GetArgInt(int i) const { return zvn::FixedToInt(GetArgNumber(i)); }

bool ZScriptExecutor::GetArgFlag(int i) const { return GetArgInt(i) != 0; }

std::string ZScriptExecutor::GetArgString(int i) const {
  if (!HasArg(i)) return std::string();
  return m_Services.vars->GetString(Arg(i));
}

void ZScriptExecutor::SetArgNumber(int i, ZFixed value) {
  if (HasArg(i)) m_Services.vars->SetNumber(Arg(i), value);
}

void ZScriptExecutor::SetArgString(int i, const std::string& value) {
  if (HasArg(i)) m_Services.vars->SetString(Arg(i), value);
}

void ZScriptExecutor::YieldTop() {
  if (!m_Stack.Empty()) m_Stack.Top().Yield();
}
