// A game's scenario reaches the mahjong host: it sets the rule block, runs
// an unknown native mode, stores the result in the settings, then opens the
// rules screen (mode 980) and stores what it returns; a click from a
// headless input file interrupts a match; bad headless options are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "graphics/screen.h"
#include "layers/cell_control.h"
#include "mahjong/match/game_host.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "platform/file_path.h"
#include "script/engine_state.h"
#include "testing/fake_frame_input.h"
#include "mahjong/rules/mj_records.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "script/variables.h"
#include "testing/recording_layer_files.h"
#include "testing/report_capture.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
// Packed with red in the top byte, as the first test's pixel check rebuilds it from bytes stored
// blue first.
constexpr std::uint32_t kBack = 0x336699;

// One string serves as the path of the file on disk, as the key into the recording layer files and
// as the start of the expected missing-file report, so the three cannot drift apart.
const std::string kButtons = "MJ/麻雀ルール.zbt"_sj;

using zvn::testing::RunZvn;


// Gives the slots 1, 2, 0, 1, 2, 0 and so on, since 7 leaves 1 when divided by 3: slot 1 gets 8 %
// 3 = 2 and slot 2 gets 15 % 3 = 0. The test without a button page expects exactly these values
// back.
std::vector<int> StartRules() {
  std::vector<int> v;
  for (int i = 0; i < kRuleSlots; ++i) v.push_back((i * 7 + 1) % 3);
  return v;
}

class RulesEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  // Writes a whole small game. With buttons false the button page is left out while the background
  // and the info file stay, so that page is the one thing the rules screen lacks.
  void WriteGame(bool buttons) {
    std::string css = "@CSS #rul";
    for (int v : StartRules()) css.append(",").append(std::to_string(v));
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600",
                            "@CDW #rul[35],#opt[4],#sop[2],#lvg[2],#itm[16],#iuf,#ipt,#res"});
    // R980 is stored only after mode 980 has given back its result. The tests rely on this: no
    // R980 in the settings means that the rules screen is still open.
    Write("main.zsn", {css, "@CIP 500", "@CIR #res", "@FWN \"R500\",#res", "@CIP 980", "@CIR #res",
                       "@FWN \"R980\",#res", "@CWT 100000"});
    std::filesystem::create_directories(Program() / "MJ");
    // The background is a BMP under the name the match asks for.
    zvn::testing::WriteBytes(Program() / "MJ/麻雀ルール背景.jpg"_sj,
                             zvn::EncodeBitmap24(kW, kH, [](int, int) { return kBack; }));
    if (buttons) Write(kButtons, {"; buttons"});
    Write("MJ/麻雀ルールINFO.zan"_sj, {"; info"});
  }
  std::string Settings() const { return Read("GAME.INI"); }

  // In process, with recording button and animation files.
  std::vector<int> RunInProcess(zvn::testing::RecordingLayerFiles& files) {
    // Each slot gets a radio group of three button numbers 40 apart, so slot 3 has 3, 43 and 83.
    // The generated page is looked up by the same numbering further down.
    for (int i = 0; i < kRuleSlots; ++i) files.radioGroups[kButtons].push_back({i, i + 40, i + 80});
    files.buttonResults[kButtons] = {201, 200};
    std::vector<int> rul;
    // The first lambda keeps the frames running until R980 appears in the settings. The second
    // reads #rul while the app still exists; numbers are held scaled by 100000000, so a stored
    // 200000000 comes out as 2.
    RunGameInProcess(
        300, [this](ZGameApp&) { return Settings().find("R980") == std::string::npos; },
        [&rul](ZGameApp& app) {
          for (int i = 0; i < kRuleSlots; ++i)
            rul.push_back(static_cast<int>(app.Variables()->GetNumberByName("#rul", i) / 100000000));
        });
    return rul;
  }
};

TEST_F(RulesEndToEnd, TheHeadlessProgramShowsTheRulesScreenAndKeepsTheResult) {
  WriteGame(true);
  const std::string shot = (folder.Path() / "rules.bmp").string();
  std::vector<std::string> args{"--headless", "300", "--screenshot", shot, ProgramPath()};
  ASSERT_EQ(zvn::testing::RunZvn(args), 0);
  EXPECT_NE(Settings().find("Game.R500=0"), std::string::npos) << Settings();
  // Nobody clicked: the screen still runs.
  EXPECT_EQ(Settings().find("R980"), std::string::npos);
  const std::vector<std::uint8_t> bmp = zvn::testing::ReadBytes(shot);
  // A 54-byte header, then three bytes a pixel. A row takes 2400 bytes, already a multiple of
  // four, so no row padding enters the sum.
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  // Samples the first pixel, one in the middle and the last one, at byte offsets 54, 721254 and
  // 1440051. The background has a single colour, so the order of the rows does not matter.
  for (std::size_t at : {std::size_t{54}, 54 + 3 * std::size_t{kW * kH / 2 + kW / 2}, bmp.size() - 3})
    EXPECT_EQ(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16, static_cast<int>(kBack)) << at;
}

TEST_F(RulesEndToEnd, DefaultsThenOkEndTheModeWith98) {
  WriteGame(true);
  zvn::testing::RecordingLayerFiles files;
  const std::vector<int> rul = RunInProcess(files);
  EXPECT_NE(Settings().find("Game.R500=0"), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("Game.R980=98"), std::string::npos) << Settings();
  std::vector<int> defaults;
  for (int i = 0; i < kRuleSlots; ++i) defaults.push_back(ZMJRule::DefaultValue(i));
  // The scenario started from StartRules(), so this shows that the screen wrote its defaults back
  // into the script's own variable.
  EXPECT_EQ(rul, defaults);
}

TEST_F(RulesEndToEnd, WithoutTheButtonPageTheModeEndsAtOnce) {
  WriteGame(false);
  zvn::testing::RecordingLayerFiles files;
  zvn::testing::ReportCapture report;
  const std::vector<int> rul = RunInProcess(files);
  EXPECT_NE(Settings().find("Game.R980=98"), std::string::npos) << Settings();
  // The mode gives back 98 here as well, so only the untouched rule values tell this ending from
  // the one through the buttons.
  EXPECT_EQ(rul, StartRules());
  // Counts the not-found reports for whatever file they name. One in total, together with the
  // check for kButtons below, means that no other file was missed.
  const auto missing = std::count_if(report.lines.begin(), report.lines.end(), [](const std::string& l) {
    return l.find("が見つかりません."_sj) != std::string::npos;
  });
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(report.Contains(kButtons + "が見つかりません."_sj));
}

#ifdef ZVN_MAKE_DEMO
// The demo generator's game with a scenario of its own: its rules screen
// shows the checked choice of every slot in its own colour.
TEST_F(RulesEndToEnd, TheGeneratedGameShowsTheCheckedChoiceOfEverySlot) {
  const std::filesystem::path game = folder.Path() / "demo";
  // Three choices for the slots whose third button exists, two elsewhere.
  const std::vector<int> three = {1, 3, 6, 7, 16};
  std::vector<int> rules;
  std::string css = "@CSS #rul";
  for (int i = 0; i < kRuleSlots; ++i) {
    const bool has3 = std::find(three.begin(), three.end(), i) != three.end();
    // The divisor is the number of buttons the slot has, so the choice always has a button to show
    // it: slot 1 gets 8 % 3 = 2, slot 2 gets 15 % 2 = 1. A 2 in a slot with two buttons could not
    // be seen on the screen.
    rules.push_back((i * 7 + 1) % (has3 ? 3 : 2));
    css.append(",").append(std::to_string(rules.back()));
  }
  Write("start.zsn", {css, "@CIP 500", "@CIR #res", "@FWN \"R500\",#res", "@CIP 980", "@CIR #res",
                      "@FWN \"R980\",#res", "@CWT 100000"});
  ASSERT_EQ(zvn::testing::MakeDemo(game, Program() / "start.zsn"), 0);
  const std::filesystem::path program = game / "mahjong";
  const std::string shot = (folder.Path() / "rules.bmp").string();
  ASSERT_EQ(RunZvn({"--headless", "300", "--screenshot", shot, (program / "MAHJONG.EXE").string()}), 0);
  const std::vector<std::uint8_t> ini = zvn::testing::ReadBytes(program / "MAHJONG.INI");
  const std::string settings(ini.begin(), ini.end());
  EXPECT_NE(settings.find("Game.R500=0"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("R980"), std::string::npos) << settings;
  const std::vector<std::uint8_t> bmp = zvn::testing::ReadBytes(shot);
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  // Where the buttons stand, from the page itself.
  const std::string oldBase = GetBaseFolder();
  // kButtons is a relative name, so the base folder has to point into the generated game while the
  // page loads. The old folder is put back right after.
  SetBaseFolder(program.string() + "/");
  // Declared outside the block because the button positions are read from it after the page is
  // gone.
  ZCellControl cells;
  {
    zvn::testing::FakeFrameInput input;
    ZEngineState state;
    zvn::SetFrameInput(&input);
    zvn::SetEngineState(&state);
    std::unique_ptr<ZLayerFile> page = CreateLayerFile(GetLayerFileType(kButtons), kButtons);
    page->SetCellControl(&cells);
    page->Load(kButtons);
    // Both globals point at locals of this block and have to be cleared before those are
    // destroyed.
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
  }
  SetBaseFolder(oldBase);
  int shown = 0;
  for (int i = 0; i < kRuleSlots; ++i)
    for (int v = 0; v < 3; ++v) {
      // Choice v of slot i is button i + 40 * v, so choice 2 of slot 3 is button 83. A null result
      // means that the slot has no such choice.
      const ZButtonInfo* b = cells.ButtonGetInfo(i + 40 * v);
      if (!b) continue;
      ++shown;
      // Inside the button's frame, clear of its label.
      EXPECT_EQ(zvn::testing::BmpPixel(bmp, b->m_X + 2, b->m_Y + 2), v == rules[static_cast<std::size_t>(i)] ? 0xE0A020u : 0x304060u)
          << "slot " << i << " choice " << v;
    }
  // Two buttons for every slot and a third for the five slots listed above. Without this count, a
  // page that loaded no buttons would skip every pixel check and pass.
  EXPECT_EQ(shown, 2 * kRuleSlots + 5);
}

// An automatic match on the generated game: the story mode gives back 9
// after the number of hands asked for, each hand ending at the end-of-hand
// check; in process and from the command line.
TEST_F(RulesEndToEnd, AnAutomaticMatchEndsWithNineAfterItsHands) {
  Write("start.zsn", {"@CIP 100", "@CIR #res", "@FWN \"R\",#res", "@CWT 100000"});
  const std::filesystem::path game = folder.Path() / "demo";
  ASSERT_EQ(zvn::testing::MakeDemo(game, Program() / "start.zsn"), 0);
  const std::filesystem::path program = game / "mahjong";
  // Reads the file anew at each call, because the frame loop below waits for the running program
  // to write it.
  auto settings = [&] {
    const std::vector<std::uint8_t> ini = zvn::testing::ReadBytes(program / "MAHJONG.INI");
    return std::string(ini.begin(), ini.end());
  };
  // The final 0 keeps a driver that the environment has already chosen.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ZVirtualClock clock;
  SetClock(&clock);
  for (int hands : {1, 3}) {
    // The frame loop stops as soon as it finds Game.R=, so a file left by the one-hand pass would
    // end the three-hand pass on its first frame.
    std::filesystem::remove(program / "MAHJONG.INI");
    int ends = 0, last = -1;
    long long result = 0;
    zvn::testing::RunProgramInProcess((program / "MAHJONG.EXE").string(), probe, launcher, [&](ZGameApp& app) {
      // Seed and number of hands are set before the first frame runs, so they are in place when
      // the scenario starts the match.
      app.GameHost()->SetRandomSeed(5);
      app.GameHost()->SetAutoPlayHands(hands);
      zvn::testing::RunFrames(app, 100000, [&](ZGameApp& running) {
        const int step = static_cast<ZMJGameHost*>(running.GameHost())->GetStep();
        // Counts entries into step 600, not frames spent in it: the steps 590, 600, 600, 610 add
        // one.
        if (step == 600 && last != 600) ++ends;
        last = step;
        return settings().find("Game.R=") == std::string::npos;
      });
      result = app.Variables()->GetNumberByName("#res", 0) / 100000000;
    });
    EXPECT_EQ(ends, hands);
    EXPECT_EQ(result, 9) << hands;
  }
  // The clock is a local of this test, so the global must let go of it before the test returns.
  SetClock(nullptr);
  // Removes the last in-process result, so the 9 found below can only come from the command-line
  // run.
  std::filesystem::remove(program / "MAHJONG.INI");
  ASSERT_EQ(RunZvn({"--headless", "20000", "--seed", "5", "--autoplay", "2", (program / "MAHJONG.EXE").string()}), 0);
  EXPECT_NE(settings().find("Game.R=9"), std::string::npos) << settings();
}
#endif

}  // namespace

namespace {

// The click of an input file interrupts a running match: the interrupt's
// scenario stores what the mode returned.
TEST_F(RulesEndToEnd, AnInputFileClickInterruptsTheMatch) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDW #res"});
  // The interrupt scenario is named before the match starts, so it is in place when the click
  // arrives.
  Write("main.zsn", {"@CIT \"intr.zsn\"", "@CIP 100", "@CWT 100000"});
  Write("intr.zsn", {"@CIR #res", "@FWN \"HIT\",#res", "@CWT 100000"});
  const std::string input = (folder.Path() / "input.txt").string();
  // Spells the line "5 left", a left click at frame 5, well inside the 20 frames of the run.
  zvn::testing::WriteBytes(input, {'5', ' ', 'l', 'e', 'f', 't', '\n'});
  EXPECT_EQ(RunZvn({"--headless", "20", "--input", input, "--seed", "7", "--autoplay", "0", ProgramPath()}), 0);
  EXPECT_NE(Settings().find("Game.HIT=-1"), std::string::npos) << Settings();
}

TEST_F(RulesEndToEnd, BadHeadlessOptionsAreRefused) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CWT 100000"});
  const std::string missing = (folder.Path() / "none.txt").string();
  // The cases are an input file that does not exist, a seed that is no number, a negative seed, an
  // empty hand count, and the seed and autoplay options given without --headless.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--headless", "5", "--input", missing, ProgramPath()},
           {"--headless", "5", "--seed", "x", ProgramPath()},
           {"--headless", "5", "--seed", "-1", ProgramPath()},
           {"--headless", "5", "--autoplay", "", ProgramPath()},
           {"--seed", "5", ProgramPath()},
           {"--autoplay", "2", ProgramPath()}}) {
    // Keeps the refusal messages out of the test output. The matching Get call ends the capture
    // and has to run before the next pass starts another.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunZvn(args), 2) << args[1] << " " << args[2];
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
