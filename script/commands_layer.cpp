// Layer and screen commands.
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/executor.h"
#include "script/services_engine.h"
#include "script/services_layers.h"

namespace {

bool IsLayerNumber(int n) { return n >= 0 && n < ZLayerBaseInterface::kLayerCount; }

// The message states the range as fixed text, so it has to be changed together with kLayerCount.
void ReportBadLayer(int n) { ReportErrorF("レイヤー番号 %d は 0 から 999 の範囲にありません."_sj, n); }

}  // namespace

void ZScriptExecutor::InitLayerHandlers() {
  Enter("LLD", &ZScriptExecutor::CmdLLD);
  Enter("LLP", &ZScriptExecutor::CmdLLP);
  Enter("LCL", &ZScriptExecutor::CmdLCL);
  Enter("LCA", &ZScriptExecutor::CmdLCA);
  Enter("LUD", &ZScriptExecutor::CmdLUD);
  Enter("LUT", &ZScriptExecutor::CmdLUT);
  Enter("LFA", &ZScriptExecutor::CmdLFA);
  Enter("LFS", &ZScriptExecutor::CmdLFS);
  Enter("LFE", &ZScriptExecutor::CmdLFE);
  Enter("LPG", &ZScriptExecutor::CmdLPG);
  Enter("LPA", &ZScriptExecutor::CmdLPA);
  Enter("LSH", &ZScriptExecutor::CmdLSH);
  Enter("LDG", &ZScriptExecutor::CmdLDG);
  Enter("LDB", &ZScriptExecutor::CmdLDB);
  Enter("LDT", &ZScriptExecutor::CmdLDT);
}

// The common entry for commands on one layer, also those for animation, buttons and labels.
// GetLayer is called only with a number in range, and callers must test for nullptr.
ZLayerInterface* ZScriptExecutor::LayerArg(int i) {
  const int n = GetArgInt(i);
  if (!IsLayerNumber(n)) {
    ReportBadLayer(n);
    return nullptr;
  }
  return m_Services.layers->GetLayer(n);
}

void ZScriptExecutor::CmdLLD() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->LoadReadyFile(GetArgString(1));
}

void ZScriptExecutor::CmdLLP() {
  if (ZLayerInterface* layer = LayerArg(0)) {
    // The file is the last argument but is loaded first; the position is set on the layer after
    // that.
    layer->LoadReadyFile(GetArgString(3));
    layer->SetPos(GetArgInt(1), GetArgInt(2));
  }
}

void ZScriptExecutor::CmdLCL() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->ClearReadyFile();
}

void ZScriptExecutor::CmdLCA() {
  m_Services.layers->ClearAllReadyFiles();
  // Comes after the clearing, so the snapshot is taken with the ready files already gone.
  m_Services.engine->TakeSnapshot();
}

void ZScriptExecutor::CmdLUD() {
  // The transition is started before the script yields; LFS and LFE keep the same order for the
  // filters.
  m_Services.layers->StartScreenTrans();
  YieldTop();
}

void ZScriptExecutor::CmdLUT() { m_Services.layers->SetScreenTrans(GetArgInt(0), GetArgInt(1)); }

void ZScriptExecutor::CmdLFA() {
  const int layer = GetArgInt(0);
  // Checked here and not through LayerArg, because AddFilter takes the layer number and not the
  // layer itself.
  if (!IsLayerNumber(layer)) {
    ReportBadLayer(layer);
    return;
  }
  std::vector<int> options;
  // Argument 4 is optional and defaults to 0; options begin at argument 5, so a command with seven
  // arguments passes two of them.
  for (int i = 5; i < ArgCount(); ++i) options.push_back(GetArgInt(i));
  m_Services.layers->AddFilter(layer, GetArgInt(1), GetArgInt(2), GetArgInt(3), HasArg(4) ? GetArgInt(4) : 0, options);
}

void ZScriptExecutor::CmdLFS() {
  m_Services.layers->StartFilters();
  YieldTop();
}

void ZScriptExecutor::CmdLFE() {
  m_Services.layers->EndFilters();
  YieldTop();
}

void ZScriptExecutor::CmdLPG() { m_Services.layers->SetPanImage(GetArgString(0)); }

void ZScriptExecutor::CmdLPA() {
  // Arguments 2 to 5 and 6 to 9 fill the two RECTs in field order, without conversion; 0, 1 and 10
  // go to the segment directly.
  const RECT start{GetArgInt(2), GetArgInt(3), GetArgInt(4), GetArgInt(5)};
  const RECT end{GetArgInt(6), GetArgInt(7), GetArgInt(8), GetArgInt(9)};
  m_Services.layers->AddPanSegment(GetArgInt(0), GetArgInt(1), start, end, GetArgInt(10));
}

void ZScriptExecutor::CmdLSH() {
  // A reference to the layer system's own list, which is replaced as a whole: the command without
  // valid numbers leaves it empty.
  std::vector<int>& hidden = m_Services.layers->m_SystemHideLayer;
  hidden.clear();
  // Runs backwards, so arguments 3, 5, 8 are stored as 8, 5, 3. A number out of range is reported
  // and skipped while the others are still stored.
  for (int i = ArgCount() - 1; i >= 0; --i) {
    const int n = GetArgInt(i);
    if (IsLayerNumber(n))
      hidden.push_back(n);
    else
      ReportBadLayer(n);
  }
}

void ZScriptExecutor::CmdLDG() {
  // The strings are arguments 2 and 3 and the numbers 0 and 1, so the call order differs from the
  // script's.
  m_Services.layers->OpenDialog(GetArgString(2), GetArgInt(0), GetArgInt(1), GetArgString(3));
  YieldTop();
}

void ZScriptExecutor::CmdLDB() {
  std::vector<int> pairs;
  // Everything from argument 3 on goes into one flat list in script order; without such arguments
  // the list is empty.
  for (int i = 3; i < ArgCount(); ++i) pairs.push_back(GetArgInt(i));
  m_Services.layers->OpenButtonPage(GetArgString(2), GetArgInt(0), GetArgInt(1), pairs);
  YieldTop();
}

void ZScriptExecutor::CmdLDT() { m_Services.layers->SetDialogTrans(GetArgInt(0), GetArgInt(1)); }
