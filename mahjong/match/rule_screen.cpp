// The rules screen of the rule block: layer 10 its background, layer 11
// the button page (buttons i, i + 40 and i + 80 are the three choices of
// slot i; 200 OK, 201 the defaults), layer 12 the info line of the row
// under the pointer.
#include "layers/frame_input.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_records.h"
#include "platform/sj.h"
#include "script/services_layers.h"

namespace {

constexpr int kBackLayer = 10;
constexpr int kButtonLayer = 11;
constexpr int kInfoLayer = 12;
constexpr int kOkButton = 200;
constexpr int kDefaultButton = 201;
constexpr int kCancelled = -2;
constexpr long long kOne = 100000000;

// The info animation of a row (the slot whose choices stand on it), -1 none.
int InfoAnime(int row) {
  if (row >= 1 && row <= 9) return row - 1;
  if (row >= 12 && row <= 15) return row - 3;
  if (row >= 18 && row <= 21) return row - 5;
  if (row >= 23 && row <= 31) return row - 6;
  if (row >= 34 && row <= 42) return row - 8;
  return -1;
}

// The info row under the pointer, -1 outside both columns.
int RowAt(int x, int y) {
  if (y < 70 || y > 509) return -1;
  if (x >= 30 && x <= 364) return (y - 70) / 20;
  if (x >= 430 && x <= 764) return (y - 70) / 20 + 22;
  return -1;
}

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

}  // namespace

void ZMJRule::OpenRuleScreen(bool capture) {
  ZLayerBaseInterface& layers = *MJServices().layers;
  if (!capture) {
    layers.SetScreenTrans(46, 43);
    layers.ClearAllReadyFiles();
  } else {
    layers.SetScreenTrans(46, 256);
  }
  ZMJGameHost::LoadMatchLayer(kBackLayer, "MJ/麻雀ルール背景.jpg"_sj);
  const bool buttons = ZMJGameHost::LoadMatchLayer(kButtonLayer, "MJ/麻雀ルール.zbt"_sj);
  ZMJGameHost::LoadMatchLayer(kInfoLayer, "MJ/麻雀ルールINFO.zan"_sj);
  for (int i = 0; i < kRuleSlots; ++i) {
    // A value that is no choice checks nothing, so it stores as 2.
    const long long v = MJVariables().GetNumberByName("#rul", i) / kOne;
    if (v >= 0 && v <= 2) Layer(kButtonLayer).ButtonSetCheck(i + 40 * static_cast<int>(v), true);
  }
  Layer(kInfoLayer).DrawReserve(1);
  layers.StartScreenTrans();
  // Without its buttons the screen could never be left: it closes at the
  // next step and stores nothing.
  m_ScreenState = buttons ? 0 : -1;
  m_ScreenRow = -1;
}

int ZMJRule::ExecuteRuleScreen() {
  if (m_ScreenState < 0) return 1;
  ZLayerInterface& buttons = Layer(kButtonLayer);
  if (m_ScreenState == 0) {
    buttons.StartInput();
    m_ScreenState = 1;
    m_ScreenRow = -1;
    return 0;
  }
  const int r = buttons.ButtonGetResult();
  int x = -1, y = -1;
  if (ZEngineInput* input = MJServices().input) input->GetMousePos(x, y);
  ZLayerInterface& info = Layer(kInfoLayer);
  const int row = RowAt(x, y);
  if (row >= 0) {
    if (row != m_ScreenRow) {
      info.AnimSet(0, InfoAnime(row));
      info.AnimSetPos(0, 0, 540);
      info.AnimStart(0);
      m_ScreenRow = row;
    }
  } else if (m_ScreenRow >= 0) {
    info.AnimSet(0, -1);
    info.AnimStart(0);
    m_ScreenRow = -1;
  }
  if (r == kOkButton || r == kCancelled) {
    for (int i = 0; i < kRuleSlots; ++i) {
      const int v = buttons.ButtonGetCheck(i) ? 0 : buttons.ButtonGetCheck(i + 40) ? 1 : 2;
      MJVariables().SetNumberByName(v * kOne, "#rul", i);
    }
    buttons.EndInput();
    m_ScreenState = -1;
    return 1;
  }
  if (r == kDefaultButton) {
    for (int i = 0; i < kRuleSlots; ++i) buttons.ButtonSetCheck(i + 40 * DefaultValue(i), true);
  }
  return 0;
}
