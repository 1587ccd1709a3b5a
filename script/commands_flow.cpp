// Flow, wait, variable and debug commands.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/random.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/executor.h"
#include "script/services_engine.h"
#include "script/variables.h"

namespace {

// Elements a fill may touch before the rest would only repeat the range
// report: the declared size in the scope the manager would use, or one
// element for an undeclared name (its report).
int FillLimit(const ZVariableManager& vars, const std::string& name) {
  const std::uint32_t key = MakeNameKey(name);
  // The order matters: the innermost local scope hides the work scope, which hides the game scope,
  // and the first hit decides the size.
  const ZScope* scopes[] = {&vars.LocalScope.back(), &vars.WorkScope(), &vars.GameScope()};
  for (const ZScope* scope : scopes) {
    auto it = scope->Vars().find(key);
    if (it != scope->Vars().end())
      return static_cast<int>(std::max(it->second.numbers.size(), it->second.strings.size()));
  }
  // The single write for an undeclared name comes from the caller, which raises its limit to at
  // least 1.
  return 0;
}

}  // namespace

void ZScriptExecutor::InitFlowHandlers() {
  Enter("CFM", &ZScriptExecutor::CmdCFM);
  Enter("CED", &ZScriptExecutor::CmdCED);
  Enter("CJP", &ZScriptExecutor::CmdCJP);
  Enter("CJC", &ZScriptExecutor::CmdCJC);
  Enter("CJS", &ZScriptExecutor::CmdCJS);
  Enter("CIF", &ZScriptExecutor::CmdCIF);
  Enter("CWT", &ZScriptExecutor::CmdCWT);
  Enter("CCW", &ZScriptExecutor::CmdCCW);
  Enter("CCT", &ZScriptExecutor::CmdCCT);
  Enter("CDF", &ZScriptExecutor::CmdCDF);
  Enter("CSA", &ZScriptExecutor::CmdCSA);
  Enter("CSS", &ZScriptExecutor::CmdCSS);
  Enter("FRD", &ZScriptExecutor::CmdFRD);
  Enter("SBC", &ZScriptExecutor::CmdSBC);
  Enter("SBR", &ZScriptExecutor::CmdSBR);
  Enter("SBA", &ZScriptExecutor::CmdSBA);
  Enter("SBG", &ZScriptExecutor::CmdSBG);
  Enter("EBP", &ZScriptExecutor::CmdEBP);
  Enter("EOP", &ZScriptExecutor::CmdEOP);
}

// An empty target does nothing, one starting with ':' is a label in the file on top of the stack,
// and anything else is a file name. The colon stays part of the label that is looked up.
void ZScriptExecutor::JumpToTarget(const std::string& target) {
  if (target.empty()) return;
  if (target[0] == ':') {
    ZScriptFile& top = m_Stack.Top();
    if (top.JumpToLabel(target) < 0)
      ReportErrorF("ファイル %s にラベル %s がありません."_sj, top.GetFileName().c_str(), target.c_str());
    // Leaves here even when the label was missing, so that it is not tried as a file name.
    return;
  }
  JumpToFile(target);
}

// Targets count from 0 at argument 1; 0 or less picks the first, a value
// past the last falls through.
void ZScriptExecutor::ComputedJump(std::int64_t v) {
  const std::int64_t n = ArgCount();
  // Value 0 picks argument 1 and value 1 picks argument 2. With three targets n is 4, so value 3
  // gives 4 and no jump takes place. The 64-bit type keeps v + 1 from overflowing at INT_MAX.
  const std::int64_t target = v <= 0 ? 1 : v + 1;
  if (target >= n) return;
  JumpToTarget(GetArgString(static_cast<int>(target)));
}

void ZScriptExecutor::CmdCFM() {}

void ZScriptExecutor::CmdCED() { m_Stack.Top().End(); }

void ZScriptExecutor::CmdCJP() { JumpToTarget(GetArgString(0)); }

void ZScriptExecutor::CmdCJC() { ComputedJump(GetArgInt(0)); }

void ZScriptExecutor::CmdCJS() {
  // The argument is an offset to the last selection: selection 2 with -1 gives 1 and so the second
  // target. The cast comes before the addition so that the sum is made in 64 bits.
  ComputedJump(static_cast<std::int64_t>(m_Services.app->LastSelect) + GetArgInt(0));
}

void ZScriptExecutor::CmdCIF() {
  // Compared as a fixed-point number, so a fraction such as 0.5 counts as true. The target string
  // is evaluated only then.
  if (GetArgNumber(0) != 0) JumpToTarget(GetArgString(1));
}

void ZScriptExecutor::CmdCWT() {
  TimedWaitMs = GetArgInt(0);
  YieldTop();
}

void ZScriptExecutor::CmdCCW() {
  WaitForClick = true;
  YieldTop();
}

void ZScriptExecutor::CmdCCT() {
  TimedWaitMs = GetArgInt(0);
  // Sets the click wait on top of the time that CWT alone would set; both must be in place before
  // the yield.
  WaitForClick = true;
  YieldTop();
}

void ZScriptExecutor::CmdCDF() {
  for (int i = 0; i < ArgCount(); ++i) {
    const ZValue& token = Arg(i);
    if (!token.IsReference()) continue;
    // In a definition the reference's index is the element count; 0 or a negative one still
    // defines one element. Arguments that are no references are skipped.
    const int count = zvn::FixedToInt(token.number);
    m_Services.vars->DefineLocal(token.text, count > 0 ? count : 1);
  }
}

// Fills elements from the reference's index on with a value that grows by an optional step: count
// 3, value 5 and step 2 write 5, 7 and 9. A count of 0 or less writes nothing.
void ZScriptExecutor::CmdCSA() {
  const ZValue target = Arg(0);
  const int start = std::max(0, zvn::FixedToInt(target.number));
  const int count = GetArgInt(1);
  ZFixed value = GetArgNumber(2);
  const ZFixed step = ArgCount() > 3 ? GetArgNumber(3) : 0;
  // Past the declared elements every write only repeats the range report.
  const std::int64_t last =
      std::min<std::int64_t>(count, std::max<std::int64_t>(1, FillLimit(*m_Services.vars, target.text) - start + 1));
  // For 10 declared elements, start 7 and count 100 the limit is 10 - 7 + 1 = 4: elements 7, 8 and
  // 9 are written and index 10 gives one range report.
  for (std::int64_t i = 0; i < last; ++i) {
    m_Services.vars->SetNumberByName(value, target.text, static_cast<int>(start + i));
    value = zvn::FixedAdd(value, step);
  }
}

void ZScriptExecutor::CmdCSS() {
  const ZValue& target = Arg(0);
  const int start = std::max(0, zvn::FixedToInt(target.number));
  for (int j = 1; j < ArgCount(); ++j) {
    // Value j lands at start + j - 1, so start 3 with two values fills 3 and 4. The 64-bit sum
    // lets the next line stop before the index passes INT_MAX.
    const std::int64_t index = static_cast<std::int64_t>(start) + j - 1;
    if (index > INT_MAX) break;
    m_Services.vars->SetNumberByName(GetArgNumber(j), target.text, static_cast<int>(index));
  }
}

void ZScriptExecutor::CmdFRD() {
  const auto n = static_cast<std::uint32_t>(GetArgInt(1));
  // The limit is excluded: 6 gives 0 to 5. A limit of 0 gives 0, as the remainder by zero is
  // undefined.
  const std::uint32_t r = n == 0 ? 0 : EngineRandom().Get() % n;
  SetArgNumber(0, zvn::IntToFixed(static_cast<std::int64_t>(r)));
}

// Arguments become literals, and file and label are read, before the call, so nothing is evaluated
// once the called script is on top. SBR does the same with its return values before it leaves.
void ZScriptExecutor::CmdSBC() {
  std::vector<ZValue> args;
  for (int i = 2; i < ArgCount(); ++i) args.push_back(m_Services.vars->ToLiteral(Arg(i)));
  const std::string file = GetArgString(0);
  const std::string label = GetArgString(1);
  CallSubroutine(file, label, args);
}

void ZScriptExecutor::CmdSBR() {
  std::vector<ZValue> values;
  for (int i = 0; i < ArgCount(); ++i) values.push_back(m_Services.vars->ToLiteral(Arg(i)));
  ReturnFromSubroutine(values);
}

// Works on a copy of the list, so the assignments cannot disturb what is being read; the flag only
// selects the wording of the error.
void ZScriptExecutor::CmdSBA() { CopyPassedValues(std::vector<ZValue>(m_Stack.Top().SubCallArg), false); }

void ZScriptExecutor::CmdSBG() { CopyPassedValues(std::vector<ZValue>(m_Stack.Top().SubCallRet), true); }

void ZScriptExecutor::CopyPassedValues(const std::vector<ZValue>& values, bool returned) {
  // The shorter list decides: surplus values or surplus targets are ignored without a report.
  const int k = std::min(ArgCount(), static_cast<int>(values.size()));
  for (int i = 0; i < k; ++i) {
    const ZValue& value = values[static_cast<std::size_t>(i)];
    const ZValue& target = Arg(i);
    if (value.IsNumberLiteral()) {
      if (target.Kind() != '#') {
        ReportErrorF("%s", returned ? "返り値が数値なのに返り値を取得する変数が文字変数です."_sj
                                    : "引数が数値なのに引数を取得する変数が文字変数です."_sj);
        // The first mismatch ends the copy, and targets assigned before it keep their new values.
        return;
      }
      m_Services.vars->SetNumber(target, value.number);
    } else {
      if (!value.IsStringLiteral() || target.Kind() != '$') {
        ReportErrorF("%s", returned ? "返り値が文字なのに返り値を取得する変数が数値変数です."_sj
                                    : "引数が文字なのに引数を取得する変数が数値変数です."_sj);
        return;
      }
      // A string literal's text has one leading character that is not content; it is dropped
      // before the assignment.
      m_Services.vars->SetString(target, value.text.substr(1));
    }
  }
}

void ZScriptExecutor::CmdEBP() {
  // With the warning gate closed the command is passed over, so the script does not stop at a
  // message box.
  if (!GetReportShowWarning()) return;
  m_Services.engine->ShowMessageBox("一時停止"_sj, "一時停止中です.\n[OK]をクリックすると続行します."_sj);
}

void ZScriptExecutor::CmdEOP() {
  if (!GetReportShowWarning()) return;
  std::string line = "■デバッグ出力■ "_sj;
  for (int i = 0; i < ArgCount(); ++i) {
    if (i > 0) line += ", ";
    const ZValue& token = Arg(i);
    // Number literals and '#' variables are formatted as numbers; everything else is read as a
    // string.
    if (token.IsNumberLiteral() || token.Kind() == '#')
      line += FixedToStr(m_Services.vars->GetNumber(token));
    else
      line += m_Services.vars->GetString(token);
  }
  ReportText(line);
}
