// The match rig with the table's layer files loaded as recording files,
// fresh player records, round state, table view and selection, and helpers
// that read back what one file was asked to do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../match_test_support.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_records.h"
#include "platform/sj.h"
#include "script/services_sound.h"
#include "testing/fake_channel.h"
#include "testing/mahjong_fakes.h"

namespace zvn::testing {

// Keeps the sound effects played, in order.
class CountingSe : public ZSeManagerInterface {
 public:
  void Update() override {}
  void SetFile(const std::string&) override {}
  void Play(int index) override { played.push_back(index); }
  void PlayLoop(int) override {}
  void Stop(int) override {}
  void FadeOut(int, int) override {}
  void StopAll() override {}
  void SetEnabled(bool) override {}
  bool IsEnabled() const override { return true; }
  std::vector<int> played;
};

// Keeps what a voice channel is asked to do, in order; a voice sounds for
// length frames of Advance after it is played.
class RecordingVoice : public FakeChannel {
 public:
  bool Load(const std::string& file) override {
    events.push_back("Load " + file);
    return true;
  }
  bool Play(bool loop) override {
    events.push_back(loop ? "Play loop" : "Play");
    left = length;
    return true;
  }
  void Stop() override {
    events.push_back("Stop");
    left = 0;
  }
  bool IsPlay() override { return left > 0; }
  void Advance() {
    if (left > 0) --left;
  }
  int length = 0;
  int left = 0;
  std::vector<std::string> events;
};

inline const std::string kTileFile = "MJ/麻雀牌.zan"_sj;
inline const std::string kPopupFile = "MJ/麻雀ポップアップ.zan"_sj;
inline const std::string kEffectFile = "MJ/麻雀ダイアログEFC.zan"_sj;
inline const std::string kDialogFile = "MJ/麻雀ダイアログ.zbt"_sj;

class TableTest : public MatchTest {
 protected:
  TableTest() {
    for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
    MJRound().Init();
    MJDraw() = ZMJDraw();
    MJSelect() = ZMJSelect();
    MJMetaCtrl().AutoPlay = false;
  }
  ~TableTest() override {
    for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
    MJRound().Init();
  }

  // Loads the four files (answers scripted before this call) and clears the log.
  void LoadLayers() {
    const std::pair<int, std::string> table[] = {
        {2, kTileFile}, {5, kPopupFile}, {10, kEffectFile}, {11, kDialogFile}};
    for (const auto& [layer, name] : table) layers.GetLayer(layer)->LoadReadyFile(name);
    layers.StartScreenTrans();
    Frames(20);
    files.log.clear();
  }
  // The log lines of one file, without the file name, that begin with op.
  std::vector<std::string> Ops(const std::string& file, const std::string& op = "") const {
    std::vector<std::string> out;
    for (const std::string& line : files.Lines(file + "." + op)) out.push_back(line.substr(file.size() + 1));
    return out;
  }
  static std::string Op(const char* name, std::initializer_list<int> args) {
    std::string s = std::string(name) + "(";
    bool first = true;
    for (int a : args) {
      s.append(first ? "" : ",").append(std::to_string(a));
      first = false;
    }
    return s + ")";
  }
  static void SetHand(int row, std::vector<HaiID> tiles, HaiID drawn = -1) {
    MJPlayer(row).m_Hand.m_Tehai = std::move(tiles);
    MJPlayer(row).m_Hand.m_Tumo = drawn;
  }
  static ZMJMentu Set(int kind, int state, std::vector<HaiID> tiles) {
    ZMJMentu set;
    set.m_Kind = kind;
    set.m_NakiState = state;
    set.m_Hai = std::move(tiles);
    return set;
  }
  // One frame of input.
  void Tick() { input.Update(); }
};

}  // namespace zvn::testing
