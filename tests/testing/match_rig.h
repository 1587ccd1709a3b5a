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
#include "engine/game_config.h"
#include "engine/null_services.h"
#include "graphics/bitmap_writer.h"
#include "layers/layer_base.h"
#include "mahjong/match/game_host.h"
#include "mahjong/rules/mj_records.h"
#include "platform/os/frame_timer.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/variables.h"
#include "sound/se_manager.h"
#include "tests/testing/recording_layer_files.h"

namespace zvn::testing {

inline const std::string kRuleBack = "MJ/麻雀ルール背景.jpg"_sj;
inline const std::string kRuleButtons = "MJ/麻雀ルール.zbt"_sj;
inline const std::string kRuleInfo = "MJ/麻雀ルールINFO.zan"_sj;
inline const std::string kOptionBack = "MJ/オプション背景.jpg"_sj;
inline const std::string kOptionButtons = "MJ/オプション.zbt"_sj;
inline const std::string kOptionBars = "MJ/オプションVOL.zpb"_sj;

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
  ZNullChannel bgm{"BGM"};
  ZNullChannel voice{"voice"};
  ZSeManager se;
  ZScriptedInput input;
  ZFrameRateManager frameRate;
  ZVariableManager vars;
  ZGameConfig config;
  ZGameHostServices services;
  std::unique_ptr<ZMJGameHost> host;
};

}  // namespace zvn::testing
