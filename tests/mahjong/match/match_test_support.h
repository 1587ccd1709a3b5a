// The game host over the real layer manager with recording layer files, a
// scripted input, sound channels that keep their switches, and the match's
// script variables declared, in a temporary base folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_input.h"
#include "engine/null_services.h"
#include "graphics/bitmap_writer.h"
#include "layers/layer_base.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/meta_ctrl.h"
#include "mahjong/rules/mj_records.h"
#include "platform/file_path.h"
#include "platform/os/frame_timer.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/variables.h"
#include "sound/se_manager.h"
#include "testing/recording_layer_files.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace zvn::testing {

inline const std::string kRuleBack = "MJ/麻雀ルール背景.jpg"_sj;
inline const std::string kRuleButtons = "MJ/麻雀ルール.zbt"_sj;
inline const std::string kRuleInfo = "MJ/麻雀ルールINFO.zan"_sj;

class MatchTest : public ::testing::Test {
 protected:
  MatchTest() : bgm("BGM"), voice("voice") {
    SetBaseFolder(folder.Path().string() + "/");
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
    host = std::make_unique<ZMJGameHost>(services);
    host->ResetNativeMode();
    MJMetaCtrl() = ZMJMetaCtrl();
  }
  ~MatchTest() override {
    host.reset();
    MJMetaCtrl() = ZMJMetaCtrl();
    MJRule().SetStartValues();
    SetBaseFolder("");
  }

  // The three files of the rules screen; the button page only when asked.
  void WriteRuleFiles(bool buttons = true) {
    std::filesystem::create_directories(folder.Path() / "MJ");
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(8, 8, [](int, int) { return 0x102030u; });
    std::ofstream(folder.Path() / kRuleBack, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    if (buttons) folder.Write(kRuleButtons, {"; buttons"});
    folder.Write(kRuleInfo, {"; info"});
    // Buttons i, i + 40 and i + 80 are the choices of slot i.
    for (int i = 0; i < kRuleSlots; ++i) files.radioGroups[kRuleButtons].push_back({i, i + 40, i + 80});
  }

  // One frame as the engine runs it: input, the native mode, the layers.
  void Frame() {
    input.Update();
    if (app.SystemMode > 0) host->NativeModeStep();
    layers.Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  void SetRul(const std::vector<int>& values) {
    for (int i = 0; i < static_cast<int>(values.size()); ++i) vars.SetNumberByName(values[i] * 100000000LL, "#rul", i);
  }
  std::vector<int> Rul() const {
    std::vector<int> out;
    for (int i = 0; i < kRuleSlots; ++i) out.push_back(static_cast<int>(vars.GetNumberByName("#rul", i) / 100000000));
    return out;
  }
  RecordingLayerFile* Buttons() const { return files.Find(kRuleButtons); }

  TempFolder folder;
  // Made before the layers, gone after them.
  RecordingLayerFiles files;
  ReportCapture report;
  ZEngineState app;
  ZLayerBase layers;
  ZNullChannel bgm;
  ZNullChannel voice;
  ZSeManager se;
  ZScriptedInput input;
  ZFrameRateManager frameRate;
  ZVariableManager vars;
  ZGameHostServices services;
  std::unique_ptr<ZMJGameHost> host;
};

}  // namespace zvn::testing
