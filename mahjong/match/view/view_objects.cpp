// The presentation objects of the match, one each for the whole run.
#include "mahjong/match/view/debug_monitor.h"
#include "mahjong/match/view/effect_naki.h"
#include "mahjong/match/view/info_draw.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/simple_message.h"
#include "mahjong/match/view/table_draw.h"

// Each accessor builds its object on the first call and returns a reference to that same object
// afterwards, so construction follows the order of first use; being function statics, the objects
// last until normal program exit.
ZMJDraw& MJDraw() {
  static ZMJDraw draw;
  return draw;
}

ZMJEffectNaki& MJEffectNaki() {
  static ZMJEffectNaki effect;
  return effect;
}

ZMJSimpleMessage& MJSimpleMessage() {
  static ZMJSimpleMessage message;
  return message;
}

ZMJInfoDraw& MJInfoDraw() {
  static ZMJInfoDraw info;
  return info;
}

ZDebugMonitor& MJDebugMonitor() {
  static ZDebugMonitor monitor;
  return monitor;
}

ZMJSelect& MJSelect() {
  static ZMJSelect select;
  return select;
}
