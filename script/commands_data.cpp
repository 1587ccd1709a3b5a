// Data-table commands.
#include <climits>

#include "script/executor.h"
#include "script/variables.h"

void ZScriptExecutor::InitDataHandlers() {
  Enter("FDF", &ZScriptExecutor::CmdFDF);
  Enter("FDN", &ZScriptExecutor::CmdFDN);
  Enter("FRA", &ZScriptExecutor::CmdFRA);
}

// Starts a new read position: name, call number and a count of 0 are stored together, as FDN and
// FRA test the name and FDN the call number later.
void ZScriptExecutor::CmdFDF() {
  ZdtFName = GetArgString(0);
  ZdtCallNum = GetArgInt(1);
  ZdtCnt = 0;
  m_DataTable.Open(ZdtFName, ZdtCallNum);
}

void ZScriptExecutor::CmdFDN() {
  if (ZdtFName.empty() || ArgCount() == 0) return;
  const char kind = Arg(0).Kind();
  // Call numbers up to 4 read numbers and from 5 on strings. Only the first argument's kind is
  // tested, and a mismatch reads and counts nothing.
  const bool numbers = kind == '#' && ZdtCallNum < 5;
  const bool strings = kind == '$' && ZdtCallNum > 4;
  if (!numbers && !strings) return;
  // Counts the values asked for, so a load repeats exactly these reads.
  ZdtCnt = ZdtCnt > INT_MAX - ArgCount() ? INT_MAX : ZdtCnt + ArgCount();
  for (int i = 0; i < ArgCount(); ++i) {
    if (numbers)
      SetArgNumber(i, m_DataTable.ReadNumber());
    else
      SetArgString(i, m_DataTable.ReadString());
  }
}

void ZScriptExecutor::CmdFRA() {
  if (ZdtFName.empty()) return;
  std::vector<ZFixed> values;
  m_DataTable.ReadArray(GetArgString(0), values);
  // The array is read even without a target, and ZdtCnt is left alone.
  if (HasArg(1)) m_Services.vars->SetNumbers(Arg(1), values);
}
