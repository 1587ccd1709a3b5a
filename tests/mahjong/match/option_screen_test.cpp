// The options screen and the maker logo as the host runs them: the bar and
// volume conversions, the drag bands, what the screen shows and stores,
// a missing or incomplete button page, and the logo's frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mahjong/match/option_screen.h"
#include "match_test_support.h"

namespace {

using zvn::testing::kOptionButtons;
using zvn::testing::MatchTest;

// Runs the options screen and the logo through the host: a test writes the page files, sets mode
// 990 or 999 and runs frames with scripted input. The outcome is read from the call log of the
// pages, the four "#opt" numbers and the volumes in the config. Open has to come before the drags,
// because the scripted button results are used up one per frame from the frame after it. OK and
// cancel both store what the screen shows, and the mode goes back to 0 one frame later.
const std::string kBars = zvn::testing::kOptionBars;
const std::string kCharacter = "System/ころぽ工房キャラ.zmb"_sj;
const std::string kLogo = "System/ころぽ工房ロゴ.zan"_sj;

TEST(OptionConversions, VolumesAndBars) {
  // The pairs fit volume = 5000 * log10(bar / 200), held at -10000 or above. For -1200 the inverse
  // is 200 * 10^-0.24 = 115.08, so bar 115; silence shows as bar 2, not 0.
  const std::pair<int, int> toBar[] = {{0, 200}, {-1200, 115}, {-10000, 2}};
  for (const auto& [volume, bar] : toBar) EXPECT_EQ(ZMJOptionScreen::VolumeToBar(volume), bar) << volume;
  // 1 would give -11505: raised to silence.
  const std::pair<int, int> toVolume[] = {{0, -10000}, {200, 0}, {100, -1505}, {1, -10000}};
  for (const auto& [bar, volume] : toVolume) EXPECT_EQ(ZMJOptionScreen::BarToVolume(bar), volume) << bar;
}

// A band takes x 133 to 391, which is 29 pixels beyond both ends of a bar drawn from 162 to 362,
// so that an end is easy to reach. The bands are 27 rows high and start 30 rows apart, at 125, 155
// and 185; the three rows between them belong to no bar.
TEST(OptionConversions, DragBandsAndTheirEdges) {
  struct Case {
    int x, y, bar;
  } cases[] = {{132, 134, -1}, {133, 134, 0}, {391, 134, 0}, {392, 134, -1}, {100, 134, -1},
               {200, 124, -1}, {200, 125, 0}, {200, 151, 0},  {200, 152, -1}, {200, 154, -1},
               {200, 155, 1},  {200, 181, 1}, {200, 182, -1}, {200, 185, 2},  {200, 211, 2},
               {200, 212, -1}};
  for (const Case& c : cases) EXPECT_EQ(ZMJOptionScreen::BarAt(c.x, c.y), c.bar) << c.x << "," << c.y;
}

class OptionScreen : public MatchTest {
 protected:
  // The variables hold a number scaled by 100000000, so a choice of 2 is stored as 200000000. The
  // values are read by index without a check: pass four.
  void SetOpt(const std::vector<int>& values) {
    for (int i = 0; i < 4; ++i) vars.SetNumberByName(values[static_cast<std::size_t>(i)] * 100000000LL, "#opt", i);
  }
  std::vector<int> Opt() const {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<int>(vars.GetNumberByName("#opt", i) / 100000000));
    return out;
  }
  void SetVolumes(int bgm, int voice, int se) {
    rig.config.m_MusicMaxVolume = bgm;
    rig.config.m_VoiceMaxVolume = voice;
    rig.config.m_SEffectMaxVolume = se;
  }
  std::vector<int> Volumes() const {
    return {rig.config.m_MusicMaxVolume, rig.config.m_VoiceMaxVolume, rig.config.m_SEffectMaxVolume};
  }
  // Runs mode 990 up to the frame its input starts.
  void Open() {
    app.SystemMode = 990;
    // The loop stops at the first logged StartInput, so the log must hold none from an earlier
    // opening. A failed ASSERT here leaves only this helper; the test itself goes on.
    for (int i = 0; i < 100 && files.Lines(kOptionButtons + ".StartInput").empty(); ++i) Frame();
    ASSERT_EQ(files.Lines(kOptionButtons + ".StartInput").size(), 1u);
  }
  // One frame with the pointer at (x, y), the left button held or not.
  void FrameAt(int x, int y, bool held) {
    input.moveFrames[input.frame + 1] = {x, y};
    if (held) input.leftHoldFrames.insert(input.frame + 1);
    Frame();
  }
  std::vector<std::string> BarValues() const { return files.Lines(kBars + ".BarSetValueInt"); }
  std::string BarValue(int bar, int value) const {
    return kBars + ".BarSetValueInt(" + std::to_string(bar) + "," + std::to_string(value) + ")";
  }
};

TEST_F(OptionScreen, OpeningChecksTheOptionsAndShowsTheVolumes) {
  rig.WriteOptionFiles(folder.Path(), true);
  SetOpt({2, 0, 1, 0});
  SetVolumes(0, -1200, -10000);
  Open();
  EXPECT_EQ(layers.GetScreenTransMode(), 46);
  EXPECT_EQ(layers.GetScreenTransStep(), 43);
  ASSERT_NE(files.Find(kOptionButtons), nullptr);
  // A button's number is 6 + option + 10 * choice: option 0 with choice 2 is 26, option 2 with
  // choice 1 is 18.
  EXPECT_EQ(files.Find(kOptionButtons)->Checked(), (std::set<int>{26, 7, 18, 9}));
  EXPECT_EQ(BarValues(), (std::vector<std::string>{BarValue(0, 200), BarValue(1, 115), BarValue(2, 2)}));
  EXPECT_EQ(files.Lines(kBars + ".BarShow"),
            (std::vector<std::string>{kBars + ".BarShow(0,162,134)", kBars + ".BarShow(1,162,164)",
                                      kBars + ".BarShow(2,162,194)"}));
  EXPECT_EQ(app.SystemMode, 990);
}

TEST_F(OptionScreen, DraggingMovesTheBarsAndOkStoresEverything) {
  rig.WriteOptionFiles(folder.Path(), true);
  // Six frames of drags, then OK.
  files.buttonResults[kOptionButtons] = {-1, -1, -1, -1, -1, -1, 200};
  SetOpt({2, 0, 1, 7});
  SetVolumes(-1200, -1200, -1200);
  app.InnerResult = 0;
  Open();
  // Opening has already set the three bars, and those lines would hide whether a drag moved one.
  files.log.clear();
  FrameAt(100, 134, true);  // left of every bar
  FrameAt(300, 140, false);  // not held
  EXPECT_TRUE(BarValues().empty());
  FrameAt(391, 134, true);   // clamped from 229
  FrameAt(162, 170, true);   // voice, at its left end
  FrameAt(250, 185, true);   // the upper edge of the sound effects' band
  FrameAt(260, 212, true);   // below it
  // A bar takes x - 162, held to 0 to 200: 391 gives 229 and so 200, 250 gives 88. The three drags
  // outside a band or without the button add no line.
  EXPECT_EQ(BarValues(), (std::vector<std::string>{BarValue(0, 200), BarValue(1, 0), BarValue(2, 88)}));
  Frame();
  Frame();
  // Option 3 held no choice: it stores as 2.
  EXPECT_EQ(Opt(), (std::vector<int>{2, 0, 1, 2}));
  EXPECT_EQ(Volumes(), (std::vector<int>{0, -10000, ZMJOptionScreen::BarToVolume(88)}));
  EXPECT_EQ(files.Lines(kOptionButtons + ".EndInput").size(), 1u);
  EXPECT_EQ(app.InnerResult, 1);
  EXPECT_EQ(app.SystemMode, 0);
}

TEST_F(OptionScreen, CancelStoresTheScreenAsItStands) {
  rig.WriteOptionFiles(folder.Path(), true);
  files.buttonResults[kOptionButtons] = {-1, -2};
  SetOpt({0, 1, 2, 0});
  SetVolumes(0, -1200, -10000);
  Open();
  // Button 19 is 6 + 3 + 10 * 1, choice 1 of option 3, so the stored 1 comes from the buttons and
  // not from the 0 set before opening.
  files.Find(kOptionButtons)->ButtonSetCheck(19, true);
  FrameAt(200, 160, true);
  Frame();
  Frame();
  EXPECT_EQ(Opt(), (std::vector<int>{0, 1, 2, 1}));
  // The untouched bars store the volume of the bar they showed.
  EXPECT_EQ(Volumes(), (std::vector<int>{0, ZMJOptionScreen::BarToVolume(38), ZMJOptionScreen::BarToVolume(2)}));
  EXPECT_EQ(app.InnerResult, 1);
}

TEST_F(OptionScreen, AMissingButtonPageClosesAtOnceAndStoresNothing) {
  // False goes first, while the folder has no button file yet; the second pass has the file but no
  // button 200 in it.
  for (const bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere);
    files.pageButtons.clear();
    rig.WriteOptionFiles(folder.Path(), fileThere, false);
    report.lines.clear();
    // An option with no button checked would store as 2, so a 1 that survives shows that nothing
    // was stored.
    SetOpt({1, 1, 1, 1});
    SetVolumes(-100, -200, -300);
    app.InnerResult = 0;
    app.SystemMode = 990;
    for (int i = 0; i < 100 && app.SystemMode != 0; ++i) Frame();
    EXPECT_EQ(app.SystemMode, 0);
    EXPECT_EQ(app.InnerResult, 1);
    EXPECT_EQ(Opt(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Volumes(), (std::vector<int>{-100, -200, -300}));
    EXPECT_TRUE(files.Lines(kOptionButtons + ".StartInput").empty());
    ASSERT_EQ(report.lines.size(), 1u);
    const std::string want = fileThere ? kOptionButtons + "にボタン200がありません."_sj
                                       : kOptionButtons + "が見つかりません."_sj;
    EXPECT_NE(report.lines[0].find(want), std::string::npos) << report.lines[0];
  }
}

class LogoScreen : public MatchTest {};

TEST_F(LogoScreen, SlidesHoldsFadesAndEndsWithoutAResult) {
  for (const std::string& name : {kCharacter, kLogo}) {
    std::filesystem::create_directories(folder.Path() / "System");
    std::ofstream(folder.Path() / name, std::ios::binary) << "; logo\r\n";
  }
  app.InnerResult = 77;
  app.SystemMode = 999;
  // The frame of each log line.
  std::vector<int> frameOf;
  int frames = 0;
  for (; frames < 400 && app.SystemMode != 0; ++frames) {
    Frame();
    // Gives the lines added by this frame its number and leaves the earlier entries alone. This
    // holds as long as the log is not cleared during the run.
    frameOf.resize(files.log.size(), frames);
  }
  ASSERT_EQ(app.SystemMode, 0);
  EXPECT_EQ(app.InnerResult, 77);
  EXPECT_TRUE(report.lines.empty());

  EXPECT_EQ(files.Lines(kCharacter + ".TrailSet"), std::vector<std::string>{kCharacter + ".TrailSet(0,2,50,2,1)"});
  std::vector<std::string> slide = {kCharacter + ".AnimSetPos(0,-520,45)"};
  // The steps shrink towards the end: c = 45 gives 335 - 1012 = -677, c = 44 gives -633. Integer
  // division makes c = 1 and c = 0 both 335, so the last line occurs twice, and its frame is
  // looked up from the back.
  for (int c = 45; c >= 0; --c) slide.push_back(kCharacter + ".AnimSetPos(0," + std::to_string(335 - c * c / 2) + ",45)");
  EXPECT_EQ(files.Lines(kCharacter + ".AnimSetPos"), slide);
  EXPECT_EQ(files.Lines(kLogo + ".DrawReserve"), std::vector<std::string>{kLogo + ".DrawReserve(2)"});

  std::vector<std::string> alphas = {kLogo + ".DrawSetAlpha(1,0)", kLogo + ".DrawSetAlpha(0,255)"};
  // Item 0 fades from 255 to 105 while item 1 rises from 0 to 255, over 31 frames' worth of pairs.
  for (int c = 0; c <= 30; ++c) {
    alphas.push_back(kLogo + ".DrawSetAlpha(0," + std::to_string((51 - c) * 5) + ")");
    alphas.push_back(kLogo + ".DrawSetAlpha(1," + std::to_string(c * 255 / 30) + ")");
  }
  EXPECT_EQ(files.Lines(kLogo + ".DrawSetAlpha"), alphas);
  EXPECT_EQ(alphas.back(), kLogo + ".DrawSetAlpha(1,255)");
  EXPECT_EQ(alphas[alphas.size() - 2], kLogo + ".DrawSetAlpha(0,105)");
  EXPECT_EQ(files.Lines(kLogo + ".AnimSetPos"),
            (std::vector<std::string>{kLogo + ".AnimSetPos(1,94,140)", kLogo + ".AnimSetPos(0,335,45)"}));

  // The line must be in the log, since the position found indexes frameOf. Stepping back from
  // base() turns the reverse iterator into the element it refers to.
  auto frameOfLine = [&](const std::string& line, bool last) {
    auto it = last ? std::find(files.log.rbegin(), files.log.rend(), line).base() - 1
                   : std::find(files.log.begin(), files.log.end(), line);
    return frameOf[static_cast<std::size_t>(it - files.log.begin())];
  };
  // At 20 ms a frame: more than 500 ms after the slide, 26 frames.
  EXPECT_EQ(frameOfLine(kLogo + ".AnimSetPos(1,94,140)", false) - frameOfLine(slide.back(), true), 26);
  // More than 2000 ms after the fade, 101 frames; the host closes the mode
  // on the frame after.
  EXPECT_EQ(frames - 1 - frameOfLine(alphas.back(), true), 102);
  ASSERT_NE(layers.FindLayer(1), nullptr);
  EXPECT_FALSE(layers.FindLayer(1)->IsPageVisible());
}

}  // namespace
