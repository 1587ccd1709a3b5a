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

// The steps the turns end at until the settlement is built.
inline bool IsHandEnd(int step) { return step == 400 || step == 500 || step == 580; }

class MatchSteps : public MatchTest {
 protected:
  MatchSteps() {
    ResetRecords();
    rig.WriteMatchFiles(folder.Path(), ZVN_TEST_DATA "/mahjong/ai_templete.csv");
  }
  ~MatchSteps() override { ResetRecords(); }

  static void ResetRecords() { ResetMatchRecords(); }

  // The 136 tiles add up, with a drawn tile on its way counted.
  bool TilesAddUp(const std::vector<HaiID>& outside) const {
    const HaiID drawn = host->GetDrawnTile();
    return zvn::testing::TilesAddUp(outside, drawn >= 0 ? std::vector<HaiID>{drawn} : std::vector<HaiID>{});
  }
};

}  // namespace zvn::testing
