// The match rig in a temporary base folder, with every report line kept
// and the match's global settings and rule block reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mahjong/match/meta_ctrl.h"
#include "platform/file_path.h"
#include "testing/match_rig.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace zvn::testing {

class MatchTest : public ::testing::Test {
 protected:
  MatchTest()
      : files(rig.files), app(rig.app), layers(rig.layers), bgm(rig.bgm), voice(rig.voice), se(rig.se),
        input(rig.input), frameRate(rig.frameRate), vars(rig.vars), host(rig.host) {
    SetBaseFolder(folder.Path().string() + "/");
    MJMetaCtrl() = ZMJMetaCtrl();
  }
  ~MatchTest() override {
    MJMetaCtrl() = ZMJMetaCtrl();
    MJRule().SetStartValues();
    SetBaseFolder("");
  }

  void WriteRuleFiles(bool buttons = true) { rig.WriteRuleFiles(folder.Path(), 8, 8, buttons); }
  void Frame() { rig.Frame(); }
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
  // Before the rig, so that what it reports is captured.
  ReportCapture report;
  MatchRig rig;
  RecordingLayerFiles& files;
  ZEngineState& app;
  ZLayerBase& layers;
  FakeChannel& bgm;
  FakeChannel& voice;
  ZSeManager& se;
  ZScriptedInput& input;
  ZFrameRateManager& frameRate;
  ZVariableManager& vars;
  std::unique_ptr<ZMJGameHost>& host;
};

}  // namespace zvn::testing
