// The layer manager's own transitions: slides, tile flips and rule images,
// and the rule table behind them.
#include <gtest/gtest.h>

#include <filesystem>

#include "cell_testing.h"
#include "layer_fakes.h"
#include "layers/layer_base.h"
#include "platform/sj.h"

namespace {

using layer_fakes::Journal;
using layer_fakes::ScopedClass;

// Drives the layer manager's transitions one frame at a time and checks them through the progress
// value and single pixels. Start shows one picture through a mode 0 change, loads the next and
// begins the transition under test with no frame of it run yet, so each later Update is one step.
// With a solid red before and a solid blue after, one pixel tells which picture covers a spot.
// Rule pictures are written to disk first, then named with SetUnivTransRule, and reach the manager
// when a transition needs them.
class LayerSlideTest : public cell_testing::Screen {
 protected:
  void SetUp() override {
    cell_testing::Screen::SetUp();
    m_Base.CreateWorkPlanes();
  }
  // Another screen size for the whole test.
  void ScreenSize(int w, int h) {
    // Size, dirty grid, target and work planes have to agree, so all four are set here. The planes
    // from SetUp were made for the old size and are created again last. Call this before Start.
    zvn::SetScreenSize(w, h);
    m_Grid.Init(w, h);
    m_Target.CreateFilled(w, h, 0);
    m_Base.CreateWorkPlanes();
  }
  ZLayer& Layer(int i) { return *static_cast<ZLayer*>(m_Base.GetLayer(i)); }
  // Shows before at once, then starts the transition to after.
  void Start(int mode, int step, const char* before, const char* after) {
    Layer(0).LoadReadyFile(before);
    // Two frames are enough to finish a mode 0 change, so the transition under test begins from an
    // idle manager with before on the page.
    m_Base.SetScreenTrans(0, 255);
    m_Base.StartScreenTrans();
    Frames(2);
    Layer(0).LoadReadyFile(after);
    m_Base.SetScreenTrans(mode, step);
    m_Base.StartScreenTrans();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_Base.Update();
  }
  // A grey picture whose grey value is grey(x, y).
  void WriteRule(const std::string& name, int w, int h, uint32_t (*grey)(int x, int y)) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
      // The multiplication copies the grey into all three channels: 98 is 0x62 and gives 0x626262.
      // The function must stay within 0 to 255, since a larger value would carry into the next
      // channel.
      for (int x = 0; x < w; ++x) pixels.push_back(grey(x, y) * 0x010101u);
    }
    WriteZga(name, w, h, pixels);
  }
  bool Transitioning() const { return m_Base.GetState() == ZLayerBase::kStateTransition; }

  Journal m_Journal;
  ZLayerBase m_Base;
};

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

TEST_F(LayerSlideTest, ValidModes) {
  // Rule 250 is defined before the loop, which is why mode 250 is accepted while 200 and 299, in
  // the same range but without a rule, are refused.
  m_Base.SetUnivTransRule(250, "rule.zga", 0);
  struct Case {
    int mode;
    bool valid;
  } cases[] = {{-5, true},  {0, true},    {46, true},  {73, false}, {100, true},  {115, true},
               {116, false}, {199, false}, {200, false}, {250, true}, {299, false}, {300, false}};
  for (const Case& c : cases) {
    m_Capture.lines.clear();
    m_Base.SetDialogTrans(c.mode, 16);
    // A refused mode becomes 0 and does not keep the one before it: 73 comes after the accepted 46
    // and still reads back as 0.
    EXPECT_EQ(m_Base.GetDialogTransMode(), c.valid ? c.mode : 0) << c.mode;
    EXPECT_EQ(m_Capture.Has("定義されていない画面切替の方法が設定されました."_sj), !c.valid) << c.mode;
  }
  // Rule numbers outside 200 to 299 are refused with their own line.
  for (int number : {199, 300, -1}) {
    m_Capture.lines.clear();
    m_Base.SetUnivTransRule(number, "rule.zga", 0);
    EXPECT_TRUE(m_Capture.Has("Err. ZLayerBase::SetUnivTransRule()")) << number;
  }
  m_Base.SetScreenTrans(200, 16);
  EXPECT_EQ(m_Base.GetScreenTransMode(), 0);
}

TEST_F(LayerSlideTest, SlideEndsInItsEleventhFrameAtTheFullExtent) {
  ScreenSize(640, 16);
  Start(102, 64, "<:FF0000:>", "<:0000FF:>");  // both pictures move left
  Frames(5);
  EXPECT_EQ(m_Base.GetProgress(), 320);
  EXPECT_EQ(Rgb(319, 8), kRed);
  EXPECT_EQ(Rgb(320, 8), kBlue);
  Frames(5);
  // Reaching 640 exactly does not end the slide. The eleventh step would make 704; it is held at
  // 640 and ends the transition there.
  EXPECT_TRUE(Transitioning());
  EXPECT_EQ(m_Base.GetProgress(), 640);
  m_Base.Update();
  EXPECT_FALSE(Transitioning());
  EXPECT_EQ(m_Base.GetProgress(), 640);
  EXPECT_EQ(Rgb(0, 8), kBlue);
}

TEST_F(LayerSlideTest, SlidePositionsByKind) {
  // The pixel at the top-left and bottom-right after one step of 30 on
  // 120 x 80: the before plane moved by 30, the after plane coming in.
  struct Case {
    int mode;
    // Each pair sits on either side of the edge after one step. In mode 100 the new picture comes
    // from the bottom, so the edge is at 80 - 30 = 50: row 49 is red, row 50 blue. Mode 106 has
    // its edge at 120 - 30 = 90.
    POINT redAt, blueAt;
  } cases[] = {{100, {0, 49}, {0, 50}}, {101, {0, 30}, {0, 29}}, {103, {30, 0}, {29, 0}},
               {104, {0, 49}, {0, 50}}, {105, {0, 30}, {0, 29}}, {106, {89, 0}, {90, 0}}, {107, {30, 0}, {29, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Start(c.mode, 30, "<:FF0000:>", "<:0000FF:>");
    m_Base.Update();
    EXPECT_EQ(Rgb(c.redAt.x, c.redAt.y), kRed);
    EXPECT_EQ(Rgb(c.blueAt.x, c.blueAt.y), kBlue);
    // The steps run 30, 60, 90, 120, 150, so the fifth passes even the width of 120.
    Frames(4);
    EXPECT_FALSE(Transitioning());
  }
}

TEST_F(LayerSlideTest, TileFlipOf640By480) {
  ScreenSize(640, 480);
  Start(108, 64, "<:FF0000:>", "<:0000FF:>");
  // The far tile starts 236 late and takes 512, so at 704 it is only 468 into its flip and the
  // transition has to go on.
  Frames(11);  // 704
  EXPECT_TRUE(Transitioning());
  m_Base.Update();  // 768 passes 767
  EXPECT_FALSE(Transitioning());
  EXPECT_EQ(Rgb(639, 479), kBlue);
  EXPECT_EQ(Rgb(0, 0), kBlue);
}

TEST_F(LayerSlideTest, TilesStartFoldingByTheirDistance) {
  // 6 rows and 8 columns: the far corner starts 256 * 12 / 13 = 236 later.
  ScreenSize(640, 480);
  // No frame is run after this. Start only supplies the two pictures, and the progress is handed
  // to DrawTransitionTile directly.
  Start(108, 64, "<:FF0000:>", "<:0000FF:>");
  const RECT corner{0, 0, 80, 80}, far{560, 400, 640, 480};
  struct Case {
    RECT tile;
    int column, row, progress;
    uint32_t nearCorner, centre;  // at 2 pixels in from the top-left, and the middle
  } cases[] = {{corner, 0, 0, 0, kRed, kRed},       {corner, 0, 0, 128, 0, kRed},
               {far, 7, 5, 236, kRed, kRed},        {far, 7, 5, 364, 0, kRed},
               {far, 7, 5, 236 + 256, 0, 0},        {far, 7, 5, 236 + 384, 0, kBlue},
               {far, 7, 5, 236 + 512, kBlue, kBlue}};
  // A tile folds the old picture away during its first 256 and unfolds the new one during the next
  // 256. The fold closes on the diagonal through the centre, so halfway, at 128, the corner is
  // already black while the centre is still red; at 384 the centre is blue and the corner still
  // black.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    m_Target.Clear(0, nullptr);
    m_Base.DrawTransitionTile(0, c.column, c.row, 8, 6, c.tile, c.progress);
    EXPECT_EQ(Rgb(c.tile.left + 2, c.tile.top + 2), c.nearCorner);
    EXPECT_EQ(Rgb(c.tile.left + 40, c.tile.top + 40), c.centre);
  }
  // The bottom-left sweep folds to the other diagonal: its top-left corner stays.
  m_Target.Clear(0, nullptr);
  m_Base.DrawTransitionTile(2, 0, 5, 8, 6, RECT{0, 400, 80, 480}, 128);
  EXPECT_EQ(Rgb(3, 405), kRed);
  EXPECT_EQ(Rgb(77, 402), 0u);
}

TEST_F(LayerSlideTest, ScreenSmallerThanATileStillFlips) {
  ScreenSize(60, 30);
  Start(113, 128, "<:FF0000:>", "<:0000FF:>");
  m_Base.Update();
  // No whole tile of 80 fits into 60 x 30. A tile count rounded down to zero would draw nothing
  // and leave this pixel black.
  EXPECT_NE(Rgb(30, 15), 0u);
  Frames(6);
  EXPECT_FALSE(Transitioning());
  EXPECT_EQ(Rgb(59, 29), kBlue);
}

uint32_t RampX(int x, int) { return static_cast<uint32_t>(x * 2); }

TEST_F(LayerSlideTest, RuleWithoutVagueShowsWhatIsBelowTheProgress) {
  WriteRule("ramp.zga", kWidth, kHeight, RampX);
  m_Base.SetUnivTransRule(200, "ramp.zga", 0);
  Start(200, 100, "<:FF0000:>", "<:0000FF:>");
  EXPECT_EQ(m_Base.GetProgress(), 0);
  m_Base.Update();
  // Grey 98 shows the new picture; grey 100, equal to the progress, not yet.
  EXPECT_EQ(Rgb(49, 10), kBlue);
  EXPECT_EQ(Rgb(50, 10), kRed);
  Frames(1);  // 200
  EXPECT_EQ(Rgb(99, 10), kBlue);
  EXPECT_EQ(Rgb(100, 10), kRed);
  EXPECT_TRUE(Transitioning());
  // The step makes 300, which counts as 256. The end has to lie above 255, because a pixel changes
  // only when its grey is strictly below the progress and grey 255 would otherwise keep the old
  // picture.
  m_Base.Update();  // 256: every pixel
  EXPECT_FALSE(Transitioning());
  EXPECT_EQ(Rgb(119, 79), kBlue);
}

TEST_F(LayerSlideTest, VagueRuleStartsBelowZeroWithASoftEdge) {
  // A rule half the screen's size is scaled up to it.
  WriteRule("small.zga", kWidth / 2, kHeight / 2, [](int x, int) { return static_cast<uint32_t>(x * 4); });
  m_Base.SetUnivTransRule(201, "small.zga", 40);
  Start(201, 100, "<:FF0000:>", "<:0000FF:>");
  // The start is lowered by the vague width. At -40 the soft edge reaches up to grey 0, so even
  // the darkest pixel still shows the old picture.
  EXPECT_EQ(m_Base.GetProgress(), -40);
  const ZTransRules& rules = m_Base.GetTransRules();
  // The slot is the rule number less 200, so rule 201 is in slot 1.
  ASSERT_NE(rules.images[1], nullptr);
  int w = 0, h = 0;
  rules.images[1]->GetSize(&w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  m_Base.Update();  // 60: alpha 255 up to grey 60, 0 from 100
  EXPECT_EQ(Rgb(30, 5), kBlue);   // grey 60
  EXPECT_EQ(Rgb(52, 5), kRed);    // grey 104 or 100
  // The new picture's alpha is about 255 * (100 - 80) / 40 = 127 here. The bounds 0x60 and 0xA0,
  // 96 and 160, leave room for rounding and scaling.
  const uint32_t between = Rgb(40, 5);  // grey 80: half way
  EXPECT_GT(between & 0xFF, 0x60u);
  EXPECT_LT(between & 0xFF, 0xA0u);
  Frames(2);  // 160, then 260 clamped to 256
  EXPECT_FALSE(Transitioning());
  EXPECT_EQ(Rgb(119, 0), kBlue);
}

TEST_F(LayerSlideTest, RuleImageIsGreyedFromItsColours) {
  WriteZga("colour.zga", 2, 1, {0xFFFF0000u, 0x000000FFu});
  m_Base.SetUnivTransRule(210, "colour.zga", 0);
  m_Base.PrepareUnivTransRule(210);
  const CDIBPlane* image = m_Base.GetTransRules().images[10].get();
  ASSERT_NE(image, nullptr);
  // Red gives 1275 >> 4 = 79 and blue 510 >> 4 = 31. The blue pixel has alpha 0 and still counts
  // in full, so alpha plays no part in the grey.
  EXPECT_EQ(image->GetPixel(0, 0), (255u * 5) >> 4);  // red
  EXPECT_EQ(image->GetPixel(kWidth - 1, 0), (255u * 2) >> 4);  // blue
}

TEST_F(LayerSlideTest, OneLoadForTheSameRuleAndAReplacementForAnother) {
  WriteRule("a.zga", kWidth, kHeight, RampX);
  WriteRule("b.zga", kWidth, kHeight, RampX);
  m_Base.SetUnivTransRule(200, "a.zga", 0);
  m_Base.SetUnivTransRule(201, "b.zga", 0);
  const ZTransRules& rules = m_Base.GetTransRules();
  Start(200, 128, "<:FF0000:>", "<:0000FF:>");
  Frames(2);
  EXPECT_EQ(rules.loaded, 0);
  // With its file gone the second transition still has the loaded image.
  std::filesystem::remove(m_Dir / "a.zga");
  Start(200, 128, "<:0000FF:>", "<:FF0000:>");
  // A rule that fails to load falls back to mode 0, so a mode still at 200 shows that the removed
  // file was not needed.
  EXPECT_EQ(m_Base.GetCurrentMode(), 200);
  ASSERT_NE(rules.images[0], nullptr);
  Frames(2);
  EXPECT_EQ(Rgb(100, 10), kRed);
  Start(201, 128, "<:FF0000:>", "<:0000FF:>");
  // Only one rule image is held at a time: loading rule 201 releases the one of rule 200.
  EXPECT_EQ(rules.loaded, 1);
  EXPECT_EQ(rules.images[0], nullptr);
  ASSERT_NE(rules.images[1], nullptr);
  // Redefining the loaded rule drops its image.
  Frames(2);
  m_Base.SetUnivTransRule(201, "a.zga", 5);
  EXPECT_EQ(rules.loaded, -1);
  EXPECT_EQ(rules.images[1], nullptr);
}

TEST_F(LayerSlideTest, RuleThatCannotBeLoadedShowsTheChangeAtOnce) {
  m_Base.SetUnivTransRule(202, "missing.zga", 30);
  Start(202, 16, "<:FF0000:>", "<:0000FF:>");
  EXPECT_TRUE(m_Capture.Has("ZLayerBase::PrepareUnivTransRule(missing.zga)"));
  EXPECT_EQ(m_Base.GetCurrentMode(), 0);
  // The fallback also drops the rule's vague width: the progress starts at 0 and not at -30.
  EXPECT_EQ(m_Base.GetProgress(), 0);
  Frames(2);
  EXPECT_FALSE(Transitioning());
  EXPECT_EQ(Rgb(60, 40), kBlue);
  EXPECT_EQ(m_Base.GetTransRules().loaded, -1);
}

TEST_F(LayerSlideTest, DialogOpensAndClosesWithARule) {
  WriteRule("ramp.zga", kWidth, kHeight, RampX);
  m_Base.SetUnivTransRule(220, "ramp.zga", 16);
  m_Base.SetDialogTrans(220, 128);
  ScopedClass zdg(5, m_Journal);
  m_Journal.waiting["ask.zdg"] = true;
  m_Base.OpenDialog("ask.zdg", 0, 0, "Quit?");
  EXPECT_TRUE(Transitioning());
  EXPECT_EQ(m_Base.GetCurrentMode(), 220);
  EXPECT_EQ(m_Base.GetProgress(), -16);
  EXPECT_EQ(m_Base.GetTransRules().loaded, 20);
  Frames(3);  // 112, 240, 256
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: StartInput"));
  // The dialog stays open while its file reports waiting. The next Update sees the change and only
  // starts the closing transition, so the progress is back at -16 and no step has been taken yet.
  m_Journal.waiting["ask.zdg"] = false;
  m_Base.Update();
  EXPECT_TRUE(Transitioning());
  EXPECT_EQ(m_Base.GetProgress(), -16);
  Frames(3);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
}

}  // namespace
