// The match's step machine on the recording layer files: a base folder
// with every file the match loads (empty layer files, a plain loading
// picture, the computer player's fixture templates), fresh records and
// view objects, the tile count and a run of frames with its step trace.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bitmap_writer.h"
#include "match_test_support.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/random.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/stock_templates.h"

namespace zvn::testing {

// The steps the turns end at until the settlement is built.
inline bool IsHandEnd(int step) { return step == 400 || step == 500 || step == 580; }

class MatchSteps : public MatchTest {
 protected:
  MatchSteps() {
    vars.DefineWork("#itm", 16);
    vars.DefineWork("#iuf", 1);
    vars.DefineWork("#ipt", 1);
    ResetRecords();
    WriteMatchFiles();
  }
  ~MatchSteps() override { ResetRecords(); }

  static void ResetRecords() {
    for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
    MJRound().Init();
    MJItem().Clear();
    MJDraw() = ZMJDraw();
    MJSelect() = ZMJSelect();
    MJStock() = ZMJStock();
    MJAI() = ZMJAI();
  }

  void WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  void WriteMatchFiles() {
    for (const char* name :
         {"MJ/キャラ選択フリー.zbt"_sj, "MJ/キャラ選択通常.zbt"_sj, "MJ/キャラ選択通常ICON.zan"_sj, "MJ/麻雀背景ミサヤ.zan"_sj,
          "MJ/麻雀背景ルコナ.zan"_sj, "MJ/麻雀情報.zan"_sj, "MJ/麻雀牌.zan"_sj, "MJ/麻雀ポップアップ.zan"_sj, "MJ/麻雀リーチ棒.zmb"_sj,
          "MJ/麻雀リーチ棒効果.zan"_sj, "MJ/麻雀役表示.zan"_sj, "MJ/麻雀流局.zan"_sj, "MJ/麻雀ダイアログEFC.zan"_sj,
          "MJ/麻雀ダイアログ.zbt"_sj, "MJ/アイテムDLG背景.zan"_sj, "MJ/アイテムDLG.zbt"_sj, "MJ/麻雀簡易メッセージ.zan"_sj,
          "MJ/麻雀効果鳴き.zan"_sj, "MJ/麻雀リーチミサヤ.zan"_sj, "MJ/麻雀リーチルコナ.zan"_sj})
      WriteFile(name, "; layer\r\n");
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(8, 8, [](int, int) { return 0x404040u; });
    for (const char* name : {"MJ/麻雀Loading0.jpg"_sj, "MJ/麻雀Loading1.jpg"_sj})
      WriteFile(name, std::string(bmp.begin(), bmp.end()));
    // The user's three difficulties, the computer's four levels and its
    // four special templates.
    std::vector<std::vector<std::string>> columns;
    for (int type : {0, 1, 2, 3, 20, 21, 22, 23}) columns.push_back(TempleteColumn("T", type, "和了牌"_sj));
    WriteFile(kStockTempleteFile, TempleteCsv(columns));
    WriteFile(kStockCommonFile, "項目,値\r\nx,x\r\nscale,30\r\nexp,2\r\n"_sj);
    std::ifstream ai(ZVN_TEST_DATA "/mahjong/ai_templete.csv", std::ios::binary);
    WriteFile(ZMJAI::kTempleteFile, std::string(std::istreambuf_iterator<char>(ai), {}));
  }

  // Tiles of the supply where they are now: hands with their sets, the
  // rivers (a called tile once, in its set), the undrawn wall, the ten
  // indicator cells, the spares not handed out and a drawn tile on its way.
  int SupplyCount() const {
    int n = 0;
    for (int row = 0; row < 2; ++row) {
      const ZMJPlayerInfo& p = MJPlayer(row);
      n += static_cast<int>(p.m_Hand.m_Tehai.size()) + (p.m_Hand.m_Tumo >= 0 ? 1 : 0);
      for (const ZMJMentu& set : p.m_Hand.m_Mentu) n += static_cast<int>(set.m_Hai.size());
      for (const ZMJKawaHai& k : p.m_Kawa) n += k.m_Taken ? 0 : 1;
    }
    const ZMJStock& stock = MJStock();
    n += stock.GetRestTumoCnt() + 10 + static_cast<int>(stock.m_Row[0].m_Yobi.size()) - stock.m_YobiOut[0];
    return n + (host->GetDrawnTile() >= 0 ? 1 : 0);
  }

  // Starts a match of the mode and runs it until a hand ends or frames
  // run out; the steps it passed, each once per change.
  std::vector<int> RunMatch(int mode, int frames) {
    app.SystemMode = mode;
    std::vector<int> trace;
    for (int i = 0; i < frames && !IsHandEnd(host->GetStep()); ++i) {
      Frame();
      if (trace.empty() || trace.back() != host->GetStep()) trace.push_back(host->GetStep());
    }
    return trace;
  }
};

}  // namespace zvn::testing
