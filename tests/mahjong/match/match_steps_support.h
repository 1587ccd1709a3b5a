// The match's step machine on the recording layer files: a base folder
// with every file the match loads, fresh records and view objects, and the
// check that the 136 tiles add up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match_test_support.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/random.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/tile_supply.h"

namespace zvn::testing {

// The steps a hand's turns end at: a win, an exhaustive or an abortive draw.
inline bool IsHandEnd(int step) { return step == 400 || step == 500 || step == 580; }

class MatchSteps : public MatchTest {
 protected:
  MatchSteps() {
    ResetRecords();
    rig.WriteMatchFiles(folder.Path(), ZVN_TEST_DATA "/mahjong/ai_templete.csv");
  }
  ~MatchSteps() override { ResetRecords(); }

  static void ResetRecords() { ResetMatchRecords(); }

  // Frames until the step is reached; false when it never is.
  bool RunTo(int step, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (host->GetStep() == step) return true;
      Frame();
    }
    return host->GetStep() == step;
  }
  // The table loaded: a plain match up to the first item prompt.
  void LoadTable() {
    vars.SetNumberByName(100000000, "#opt", 1);
    app.SystemMode = 130;
    ASSERT_TRUE(RunTo(50));
    MJMetaCtrl().NoStack = false;
    MJMetaCtrl().Debug = false;
  }

  // Tiles of the supply where they are now: hands with their sets, the
  // rivers (a called tile once, in its set), the undrawn wall, the ten
  // indicator cells and the spares not handed out, with the tiles on their
  // way: a drawn tile, or a called discard before it joins its set. True
  // when with the tiles outside the wall they make the 136.
  bool TilesAddUp(const std::vector<HaiID>& outside) const {
    std::vector<HaiID> inFlight;
    for (HaiID tile : {host->GetDrawnTile(), host->GetCalledTile()})
      if (tile >= 0) inFlight.push_back(tile);
    return zvn::testing::TilesAddUp(outside, inFlight);
  }
};

}  // namespace zvn::testing
