// A table for the computer player's tests: both players, the round, the
// rules and the remaining draws reset; the fixture templates loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"

namespace zvn::testing {

// Puts the shared player, round, rule, stock and AI objects into a known state before each test
// and resets most of them afterwards; the loaded templates stay until the next SetUp. A test then
// builds its position with the static setters and calls Prepare last, once the hand is in place.
// SetHand replaces the whole hand, calls included, so it goes before AddCall.
inline ZPath AiFixtureFile() { return ZPath::Absolute(ZVN_TEST_DATA "/mahjong/ai_templete.csv"); }

class AiTable : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < 2; ++r) {
      MJPlayer(r) = ZMJPlayerInfo();
      MJPlayer(r).m_Status.m_Kaze = r == 0 ? 0 : 2;
      MJPlayer(r).m_Status.m_Tensu = 25000;
      MJAI().ResetState(r);
    }
    MJRound().Init();
    MJRule().SetStartValues();
    SetRest(30);
    MJAI().LoadTemplete(AiFixtureFile());
    MJAI().InitTempleteDirect(1);
    // Last, so that nothing logged while loading counts in a test.
    log.Clear();
    monitor.m_Calls.clear();
  }
  void TearDown() override {
    MJStock().m_TumoPos[0] = MJStock().m_TumoPos[1] = 0;
    for (int r = 0; r < 2; ++r) MJPlayer(r) = ZMJPlayerInfo();
    MJRound().Init();
    MJRule().SetStartValues();
  }

  // The draws left in both streams.
  static void SetRest(int draws) {
    // A stream is used up at position 31, and an odd draw goes to stream 0: 7 draws give positions
    // 27 and 28, 30 give 16 and 16.
    MJStock().m_TumoPos[0] = 31 - (draws + 1) / 2;
    MJStock().m_TumoPos[1] = 31 - draws / 2;
  }
  static void SetHand(int row, const std::string& tehai, const std::string& tumo = "") {
    MJPlayer(row).m_Hand = Hand(tehai, tumo);
    MJPlayer(row).m_Hand.SortTehai();
  }
  static void AddCall(int row, const std::string& tiles, int source = 1) {
    MJPlayer(row).m_Hand.m_Mentu.push_back(Called(tiles, source));
  }
  static void SetRiver(int row, const std::string& tiles, int reachAt = -1) {
    MJPlayer(row).m_Kawa.clear();
    int i = 0;
    for (HaiID h : Tiles(tiles)) {
      ZMJKawaHai e;
      e.m_Hai = h;
      // reachAt counts from 0, so the default -1 marks no tile.
      e.m_ReachHai = i++ == reachAt ? 1 : 0;
      MJPlayer(row).m_Kawa.push_back(e);
    }
  }
  static void SetDoraIndicator(const std::string& tile) {
    MJRound().m_DoraHyouji[0] = Tile(tile);
    MJRound().SetDoraKinds();
  }
  static ZMJAIState& State(int row) { return MJAI().state[row]; }
  static ZMJAITemplete& Com() { return MJAI().comTemplete; }

  // Runs the preparation the discard strategies expect.
  static void Prepare(int row) {
    int action = 0;
    std::vector<int> positions;
    MJAI().ReadyPhase(row, {}, action, positions);
    MJAI().UpdateHandState(row);
  }

  RecordingErrorLogger log;
  RecordingDebugMonitor monitor;
};

}  // namespace zvn::testing
