// The game host over the real layer manager, with recording layer files,
// a scripted input, sound channels that keep their switches and the
// match's script variables declared: what the match tests and benchmarks
// run the native modes on. Header only.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_input.h"
#include "tests/testing/fake_channel.h"
#include "engine/game_config.h"
#include "graphics/bitmap_writer.h"
#include "layers/layer_base.h"
#include "mahjong/match/game_host.h"
#include "mahjong/rules/mj_records.h"
#include "platform/os/frame_timer.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/variables.h"
#include "sound/se_manager.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "tests/testing/recording_layer_files.h"
#include "tests/testing/stock_templates.h"

namespace zvn::testing {

inline const std::string kRuleBack = "MJ/麻雀ルール背景.jpg"_sj;
inline const std::string kRuleButtons = "MJ/麻雀ルール.zbt"_sj;
inline const std::string kRuleInfo = "MJ/麻雀ルールINFO.zan"_sj;
inline const std::string kOptionBack = "MJ/オプション背景.jpg"_sj;
inline const std::string kOptionButtons = "MJ/オプション.zbt"_sj;
inline const std::string kOptionBars = "MJ/オプションVOL.zpb"_sj;

// The records, the wall, the computer player and the view objects as a
// match finds them in a fresh program.
inline void ResetMatchRecords() {
  for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
  MJRound().Init();
  MJItem().Clear();
  MJDraw() = ZMJDraw();
  MJSelect() = ZMJSelect();
  MJStock() = ZMJStock();
  MJAI() = ZMJAI();
}

class MatchRig {
 public:
  MatchRig() {
    for (const auto& [name, count] :
         std::vector<std::pair<std::string, int>>{{"#rul", 35}, {"#opt", 4}, {"#sop", 2}, {"#lvg", 2}})
      vars.DefineWork(name, count);
    frameRate.SetFPS(50);
    services.app = &app;
    services.layers = &layers;
    services.bgm = &bgm;
    services.voice = &voice;
    services.se = &se;
    services.input = &input;
    services.frameRate = &frameRate;
    services.vars = &vars;
    services.setCaption = [this](const std::string& text) { captions.push_back(text); };
    services.config = &config;
    host = std::make_unique<ZMJGameHost>(services);
    host->ResetNativeMode();
  }
  MatchRig(const MatchRig&) = delete;
  MatchRig& operator=(const MatchRig&) = delete;

  // The three files of the rules screen under folder, the background a
  // plain picture of the size; the button page only when asked. Buttons i,
  // i + 40 and i + 80 are the choices of slot i.
  void WriteRuleFiles(const std::filesystem::path& folder, int width, int height, bool buttons) {
    WritePicture(folder / kRuleBack, width, height);
    if (buttons) std::ofstream(folder / kRuleButtons, std::ios::binary) << "; buttons\r\n";
    std::ofstream(folder / kRuleInfo, std::ios::binary) << "; info\r\n";
    for (int i = 0; i < kRuleSlots; ++i) files.radioGroups[kRuleButtons].push_back({i, i + 40, i + 80});
  }

  // Every file a match loads under folder: empty layer files, a plain
  // loading picture, wall templates for reading (they build no wall: the
  // matches that must play use plain shuffles), and the computer player's
  // templates copied from aiTemplates.
  void WriteMatchFiles(const std::filesystem::path& folder, const std::string& aiTemplates) {
    const auto write = [&](const std::string& name, const std::string& text) {
      const std::filesystem::path path = folder / name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << text;
    };
    for (const char* name :
         {"MJ/キャラ選択フリー.zbt"_sj, "MJ/キャラ選択通常.zbt"_sj, "MJ/キャラ選択通常ICON.zan"_sj, "MJ/麻雀背景ミサヤ.zan"_sj,
          "MJ/麻雀背景ルコナ.zan"_sj, "MJ/麻雀情報.zan"_sj, "MJ/麻雀牌.zan"_sj, "MJ/麻雀ポップアップ.zan"_sj,
          "MJ/麻雀リーチ棒.zmb"_sj, "MJ/麻雀リーチ棒効果.zan"_sj, "MJ/麻雀役表示.zan"_sj, "MJ/麻雀流局.zan"_sj,
          "MJ/麻雀ダイアログEFC.zan"_sj, "MJ/麻雀ダイアログ.zbt"_sj, "MJ/アイテムDLG背景.zan"_sj, "MJ/アイテムDLG.zbt"_sj,
          "MJ/麻雀簡易メッセージ.zan"_sj, "MJ/麻雀効果鳴き.zan"_sj, "MJ/麻雀リーチミサヤ.zan"_sj, "MJ/麻雀リーチルコナ.zan"_sj,
          "MJ/デバグ汎用.zan"_sj})
      write(name, "; layer\r\n");
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(8, 8, [](int, int) { return 0x404040u; });
    for (const char* name : {"MJ/麻雀Loading0.jpg"_sj, "MJ/麻雀Loading1.jpg"_sj})
      write(name, std::string(bmp.begin(), bmp.end()));
    // The user's three difficulties, the computer's four levels and its
    // four special templates.
    std::vector<std::vector<std::string>> columns;
    for (int type : {0, 1, 2, 3, 20, 21, 22, 23}) columns.push_back(TempleteColumn("T", type, "和了牌"_sj));
    write(kStockTempleteFile, TempleteCsv(columns));
    write(kStockCommonFile, "項目,値\r\nx,x\r\nscale,30\r\nexp,2\r\n"_sj);
    std::ifstream ai(aiTemplates, std::ios::binary);
    write(ZMJAI::kTempleteFile, std::string(std::istreambuf_iterator<char>(ai), {}));
    for (const auto& [name, count] : std::vector<std::pair<std::string, int>>{{"#itm", 16}, {"#iuf", 1}, {"#ipt", 1}})
      vars.DefineWork(name, count);
  }

  // Automatic play clicks the button of the recommended action: its
  // number is the action word, the pass of a win prompt is 6.
  void ClickRecommended() {
    files.focusSource["MJ/麻雀ダイアログ.zbt"_sj] = [] {
      const ZMJSelect& select = MJSelect();
      const int act = select.m_OsusumeAct;
      if (select.GetState() == 701) return act == 1 ? 1 : 6;
      return select.GetState() == 1 && act >= 1 && act <= 5 ? act : -1;
    };
  }

  // The three files of the options screen; the button page, with every
  // option button and OK (200) unless okButton is false, only when asked.
  // Buttons 6 + i, 16 + i and 26 + i are the choices of option i.
  void WriteOptionFiles(const std::filesystem::path& folder, bool buttons, bool okButton = true) {
    WritePicture(folder / kOptionBack, 8, 8);
    if (buttons) std::ofstream(folder / kOptionButtons, std::ios::binary) << "; buttons\r\n";
    std::ofstream(folder / kOptionBars, std::ios::binary) << "; bars\r\n";
    std::vector<int>& page = files.pageButtons[kOptionButtons];
    for (int i = 0; i < 4; ++i) {
      files.radioGroups[kOptionButtons].push_back({6 + i, 16 + i, 26 + i});
      page.insert(page.end(), {6 + i, 16 + i, 26 + i});
    }
    if (okButton) page.push_back(200);
  }

  // A plain picture of the size (a bitmap, whatever the name says).
  static void WritePicture(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(width, height, [](int x, int y) {
      return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40);
    });
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }

  // One frame as the engine runs it: input, the native mode, the layers.
  void Frame() {
    input.Update();
    if (app.SystemMode > 0) host->NativeModeStep();
    layers.Update();
  }

  // Made before the layers, gone after them.
  RecordingLayerFiles files;
  ZEngineState app;
  ZLayerBase layers;
  FakeChannel bgm;
  FakeChannel voice;
  ZSeManager se;
  ZScriptedInput input;
  ZFrameRateManager frameRate;
  ZVariableManager vars;
  ZGameConfig config;
  ZGameHostServices services;
  // Every window caption the host set.
  std::vector<std::string> captions;
  std::unique_ptr<ZMJGameHost> host;
};

}  // namespace zvn::testing
