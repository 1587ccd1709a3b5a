// Animation, button, label, counter and bar commands: each addresses the
// layer of its first argument.
#include <algorithm>
#include <climits>

#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/executor.h"
#include "script/services_layers.h"

// Ties each three-letter name to its handler. The argument numbers a handler reads must match the
// signature of that name in the command table: ANC has "NNNNN", so it may read 0 to 4. All
// handlers but BSW go through LayerArg(0), which reports a bad layer number and returns nullptr,
// and the layer call is then skipped.
void ZScriptExecutor::InitAnimHandlers() {
  Enter("ANC", &ZScriptExecutor::CmdANC);
  Enter("ANB", &ZScriptExecutor::CmdANB);
  Enter("ANL", &ZScriptExecutor::CmdANL);
  Enter("ANP", &ZScriptExecutor::CmdANP);
  Enter("ANS", &ZScriptExecutor::CmdANS);
  Enter("AND", &ZScriptExecutor::CmdAND);
  Enter("ANV", &ZScriptExecutor::CmdANV);
  Enter("TAP", &ZScriptExecutor::CmdTAP);
  Enter("BSW", &ZScriptExecutor::CmdBSW);
  Enter("BCO", &ZScriptExecutor::CmdBCO);
  Enter("BCE", &ZScriptExecutor::CmdBCE);
  Enter("BCH", &ZScriptExecutor::CmdBCH);
  Enter("BCR", &ZScriptExecutor::CmdBCR);
  Enter("BCP", &ZScriptExecutor::CmdBCP);
  Enter("TUD", &ZScriptExecutor::CmdTUD);
  Enter("TCT", &ZScriptExecutor::CmdTCT);
  Enter("TCP", &ZScriptExecutor::CmdTCP);
  Enter("TCV", &ZScriptExecutor::CmdTCV);
  Enter("NSS", &ZScriptExecutor::CmdNSS);
  Enter("NSH", &ZScriptExecutor::CmdNSH);
  Enter("NSV", &ZScriptExecutor::CmdNSV);
  Enter("NCC", &ZScriptExecutor::CmdNCC);
  Enter("NCS", &ZScriptExecutor::CmdNCS);
  Enter("NCH", &ZScriptExecutor::CmdNCH);
  Enter("NCV", &ZScriptExecutor::CmdNCV);
  Enter("NDS", &ZScriptExecutor::CmdNDS);
  Enter("NDM", &ZScriptExecutor::CmdNDM);
  Enter("NDD", &ZScriptExecutor::CmdNDD);
  Enter("PBV", &ZScriptExecutor::CmdPBV);
  Enter("PBS", &ZScriptExecutor::CmdPBS);
  Enter("PBH", &ZScriptExecutor::CmdPBH);
}

void ZScriptExecutor::CmdANC() {
  if (ZLayerInterface* layer = LayerArg(0)) {
    const int handle = GetArgInt(1);
    // The reserve is one more than the handle, so handle 3 passes 4. INT_MAX is passed as it is,
    // because adding 1 would overflow a signed int.
    layer->DrawReserve(handle < INT_MAX ? handle + 1 : handle);
    layer->AnimRequest(handle, GetArgInt(2));
    layer->AnimSetPos(handle, GetArgInt(3), GetArgInt(4));
  }
}

// The calls do not follow the script's argument order: arguments 5 to 8 go to TrailSet first, then
// argument 2 is requested and 3 and 4 give the position. All three calls use the same handle.
void ZScriptExecutor::CmdANB() {
  if (ZLayerInterface* layer = LayerArg(0)) {
    const int handle = GetArgInt(1);
    layer->TrailSet(handle, GetArgInt(5), GetArgInt(6), GetArgInt(7), GetArgFlag(8));
    layer->AnimRequest(handle, GetArgInt(2));
    layer->AnimSetPos(handle, GetArgInt(3), GetArgInt(4));
  }
}

void ZScriptExecutor::CmdANL() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->AnimSetPos(GetArgInt(1), GetArgInt(2), GetArgInt(3));
}

void ZScriptExecutor::CmdANP() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->AnimStart(GetArgInt(1));
}

void ZScriptExecutor::CmdANS() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->AnimStop(GetArgInt(1));
}

void ZScriptExecutor::CmdAND() {
  // The script gives only layer and handle; the -1 is fixed here and cannot be chosen by the
  // command.
  if (ZLayerInterface* layer = LayerArg(0)) layer->AnimSet(GetArgInt(1), -1);
}

void ZScriptExecutor::CmdANV() {
  // Argument 2 is the output variable. With a bad layer number nothing is assigned and it keeps
  // its old value.
  if (ZLayerInterface* layer = LayerArg(0)) SetArgNumber(2, layer->AnimGetValue(GetArgInt(1)));
}

void ZScriptExecutor::CmdTAP() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->AnimPlayAt(GetArgInt(1), GetArgInt(2), GetArgInt(3), GetArgInt(4));
}

// Takes no layer argument but searches for the layer to use, then starts its input and leaves the
// script waiting on the layers.
void ZScriptExecutor::CmdBSW() {
  ZLayerBaseInterface& layers = *m_Services.layers;
  // The higher of the two indexes wins: a button layer at 3 and a click map at 7 give 7. A kind
  // that is not found must come back negative for the other one to win.
  const int index = std::max(layers.FindTopLayerByType(kLayerTypeButton), layers.FindTopLayerByType(kLayerTypeClickMap));
  if (index < 0 || index >= ZLayerBaseInterface::kLayerCount) {
    ReportWarning("%s", "ZBTファイルかZCMファイルがレイヤーに読み込まれてないのにボタン入力をしようとしています."_sj);
    // Returning before WaitForLayers is set keeps the script from waiting for an input that was
    // not started.
    return;
  }
  layers.GetLayer(index)->StartInput();
  WaitForLayers = true;
  YieldTop();
}

void ZScriptExecutor::CmdBCO() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->ButtonSetCheck(GetArgInt(1), GetArgFlag(2));
}

void ZScriptExecutor::CmdBCE() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->ButtonSetEnable(GetArgInt(1), GetArgFlag(2));
}

void ZScriptExecutor::CmdBCH() {
  // The flag is turned round because the script says "hide" and the layer takes "visible": a true
  // argument hides the button. TCV, in contrast, passes its flag straight on.
  if (ZLayerInterface* layer = LayerArg(0)) layer->ButtonSetVisible(GetArgInt(1), !GetArgFlag(2));
}

void ZScriptExecutor::CmdBCR() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->ButtonSetReturn(GetArgInt(1), GetArgFlag(2));
}

void ZScriptExecutor::CmdBCP() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->SetDrawPattern(GetArgInt(1), GetArgInt(2));
}

void ZScriptExecutor::CmdTUD() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->LabelDrawAll();
  // Outside the if, so the script yields even when the layer number was bad and no label was
  // drawn.
  YieldTop();
}

void ZScriptExecutor::CmdTCT() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->LabelSetText(GetArgInt(1), GetArgString(2).c_str());
}

void ZScriptExecutor::CmdTCP() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->LabelSetPos(GetArgInt(1), GetArgInt(2), GetArgInt(3));
}

void ZScriptExecutor::CmdTCV() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->LabelSetVisible(GetArgInt(1), GetArgFlag(2));
}

void ZScriptExecutor::CmdNSS() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->StaticCounterShow(GetArgInt(1));
}

void ZScriptExecutor::CmdNSH() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->StaticCounterHide(GetArgInt(1));
}

void ZScriptExecutor::CmdNSV() {
  // The value is read with GetArgNumber and stays a fixed-point ZFixed, while the counter number
  // is a plain int. NCV, NDS and PBV treat their values the same way, so replacing this with
  // GetArgInt would change the unit that is passed.
  if (ZLayerInterface* layer = LayerArg(0)) layer->StaticCounterSetValue(GetArgInt(1), GetArgNumber(2));
}

// Sets format and position of one counter from a single command; the value comes separately
// through NCV, and showing and hiding through NCS and NCH.
void ZScriptExecutor::CmdNCC() {
  if (ZLayerInterface* layer = LayerArg(0)) {
    const int counter = GetArgInt(1);
    layer->CounterSetFormat(counter, GetArgInt(2));
    layer->CounterSetPos(counter, GetArgInt(3), GetArgInt(4));
  }
}

void ZScriptExecutor::CmdNCS() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->CounterShow(GetArgInt(1));
}

void ZScriptExecutor::CmdNCH() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->CounterHide(GetArgInt(1));
}

void ZScriptExecutor::CmdNCV() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->CounterSetValue(GetArgInt(1), GetArgNumber(2));
}

void ZScriptExecutor::CmdNDS() {
  // Arguments 1 to 3 are whole numbers, and only argument 4, the number itself, is fixed-point.
  if (ZLayerInterface* layer = LayerArg(0))
    layer->OneShotNumber(GetArgInt(1), GetArgInt(2), GetArgInt(3), GetArgNumber(4));
}

void ZScriptExecutor::CmdNDM() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->OneShotAnime(GetArgInt(1), GetArgInt(2), GetArgInt(3));
}

void ZScriptExecutor::CmdNDD() {
  // No further argument is read, so the clear is addressed to the layer and not to a single entry.
  if (ZLayerInterface* layer = LayerArg(0)) layer->OneShotClear();
}

void ZScriptExecutor::CmdPBV() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->BarSetValue(GetArgInt(1), GetArgNumber(2));
}

void ZScriptExecutor::CmdPBS() {
  // Showing takes three whole numbers and no value; the bar's value is set only by PBV.
  if (ZLayerInterface* layer = LayerArg(0)) layer->BarShow(GetArgInt(1), GetArgInt(2), GetArgInt(3));
}

void ZScriptExecutor::CmdPBH() {
  if (ZLayerInterface* layer = LayerArg(0)) layer->BarHide(GetArgInt(1));
}
