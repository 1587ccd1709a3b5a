// The layer manager: the table, transitions and their settings, the
// empty-layer cleanup, dialogs and button pages, the system hide, the
// save/load screen, movies and the save group.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/headless_display.h"
#include "graphics/screen.h"
#include "layers/layer_base.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "tests/testing/movie_encoder.h"
#include "layer_fakes.h"
#include "cell_testing.h"

namespace {

using layer_fakes::Journal;
using layer_fakes::MemorySerializer;
using layer_fakes::ScopedClass;

// Drives the layer manager frame by frame, one Update call each, and checks its state, its log and
// the pixels it leaves on the screen. This fake host supplies the input flags and records what the
// manager asks of it, while fake layer classes, registered by type number for a limited scope,
// write the calls they receive into a shared journal. Tests usually load a picture into a layer's
// ready slot, start a screen update and then run frames until the state is idle again. Flags in
// the host and the journal can be switched between frames to end a wait.
class FakeHost : public ZLayerHost {
 public:
  bool IsLeftPush() override { return left; }
  bool IsRightPush() override { return right; }
  bool IsSkipPress() override { return skip; }
  void HideCursor() override { cursorHidden = true; }
  void UnhideCursor() override { cursorHidden = false; }
  bool IsNativeModeRunning() override { return nativeMode; }
  bool CanSave() override { return canSave; }
  // Kept as text such as "11 off", in call order, so that a test can compare the whole sequence.
  void EnableMenuItem(int item, bool enable) override {
    menu.push_back(std::to_string(item) + (enable ? " on" : " off"));
  }
  void StopSounds() override { soundsStopped = true; }
  void ClearFrameRequests() override { ++frames; }

  // Set by the tests and read by the manager; the cursor and sound flags below go the other way.
  bool left = false, right = false, skip = false, nativeMode = false, canSave = false;
  bool cursorHidden = false, soundsStopped = false;
  int frames = 0;
  std::vector<std::string> menu;
};

class LayerBaseTest : public cell_testing::Screen {
 protected:
  // The override replaces the screen fixture's own setup, so that has to be called here first.
  void SetUp() override {
    cell_testing::Screen::SetUp();
    m_Base.SetHost(&m_Host);
    m_Base.CreateWorkPlanes();
  }
  // Makes the layer if the table has none at that number. The cast is unchecked, so use it only
  // where the entry really is a ZLayer.
  ZLayer& Layer(int i) { return *static_cast<ZLayer*>(m_Base.GetLayer(i)); }
  // Loads a filled picture into the ready slot of a layer.
  void Ready(int i, const char* spec) { Layer(i).LoadReadyFile(spec); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_Base.Update();
  }

  // The journal outlives the files that write into it.
  Journal m_Journal;
  // Members are destroyed in reverse order, so the manager goes before the host it was given a
  // pointer to.
  FakeHost m_Host;
  ZLayerBase m_Base;
};

TEST_F(LayerBaseTest, LayersAreMadeOnDemandAndNumbersOutsideTheTableAreInert) {
  EXPECT_EQ(m_Base.GetLayerCount(), 0);
  ZLayerInterface* seven = m_Base.GetLayer(7);
  EXPECT_EQ(m_Base.GetLayer(7), seven);
  // The count is the highest number in use plus one, not the number of layers made: with only
  // layer 7 there it is 8, and slot 3 is still null.
  EXPECT_EQ(m_Base.GetLayerCount(), 8);
  EXPECT_EQ(m_Base.FindLayer(3), nullptr);

  // 1000 is the first number past the table, since 999 is accepted in the next test. The caller
  // still gets an object it can use without a null check; loading into it logs one line and shows
  // nothing.
  for (int bad : {-1, 1000, 123456}) {
    m_Capture.lines.clear();
    ZLayerInterface* inert = m_Base.GetLayer(bad);
    ASSERT_NE(inert, nullptr);
    inert->LoadReadyFile("<:FF0000:>");
    EXPECT_EQ(m_Capture.lines.size(), 1u) << bad;
  }
  EXPECT_EQ(m_Base.GetLayerCount(), 8);
  m_Base.StartScreenTrans();
  Frames(2);
  EXPECT_EQ(Rgb(1, 1), 0u);
}

TEST_F(LayerBaseTest, TopMostLayerAndTheFullTable) {
  m_Base.GetLayer(4);
  // The layer above the highest one is made on demand: with layer 4 on top this returns a new
  // layer 5. Once 999 is taken there is no room above it and the result is null.
  ZLayer* top = m_Base.TopMostLayer();
  EXPECT_EQ(m_Base.FindLayer(5), top);
  m_Base.GetLayer(999);
  EXPECT_EQ(m_Base.TopMostLayer(), nullptr);
  EXPECT_TRUE(m_Capture.Has("Err. TopMostLayer()"));

  // With the table full, neither a dialog nor a button page finds a layer. The state stays idle,
  // so the game is not left waiting for input that cannot come, and no fake dialog is built.
  ScopedClass zdg(5, m_Journal);
  m_Base.OpenDialog("ask.zdg", 0, 0, "Quit?");
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_EQ(m_Journal.built, 0);
  std::vector<int> pairs{0, 1};
  m_Base.OpenButtonPage("menu.zbt", 0, 0, pairs);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
}

TEST_F(LayerBaseTest, TransitionModesAndSteps) {
  struct Case {
    int mode;
    bool valid;
  } cases[] = {{0, true},    {-3, true},   {46, true},   {72, true},   {1, true},    {45, true},  {73, false},
               {99, false},  {100, true},  {115, true},  {200, false}, {299, false}, {300, false}};
  // A refused mode falls back to 0 with a message, but the step given with it is kept.
  for (const Case& c : cases) {
    m_Capture.lines.clear();
    m_Base.SetScreenTrans(c.mode, 32);
    EXPECT_EQ(m_Base.GetScreenTransMode(), c.valid ? c.mode : 0) << c.mode;
    EXPECT_EQ(m_Base.GetScreenTransStep(), 32) << c.mode;
    EXPECT_EQ(m_Capture.Has("定義されていない画面切替の方法が設定されました."_sj), !c.valid) << c.mode;
  }
  // A step that would never end the transition.
  for (int step : {0, -8}) {
    m_Capture.lines.clear();
    m_Base.SetDialogTrans(46, step);
    EXPECT_EQ(m_Base.GetDialogTransMode(), 46);
    // A step of 0 or less would leave the progress short of 256 for good, so it is replaced by 255
    // and logged once.
    EXPECT_EQ(m_Base.GetDialogTransStep(), 255) << step;
    EXPECT_EQ(m_Capture.lines.size(), 1u) << step;
  }
  // Without a transition the step is never used: "@LUT 0,0" says nothing.
  for (int mode : {0, -3}) {
    for (int step : {0, -8}) {
      m_Capture.lines.clear();
      m_Base.SetScreenTrans(mode, step);
      m_Base.SetDialogTrans(mode, step);
      EXPECT_TRUE(m_Capture.lines.empty()) << mode << "," << step;
      // The step is still replaced here, only without a message, so a bad value is not kept for
      // later.
      EXPECT_EQ(m_Base.GetScreenTransStep(), 255) << mode << "," << step;
    }
  }
}

TEST_F(LayerBaseTest, ScreenUpdateWithoutTransition) {
  Ready(0, "<:FF0000:>");
  m_Base.StartScreenTrans();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
  // The new page is committed as soon as the update starts, before a frame has run.
  EXPECT_EQ(Layer(0).GetPageType(), 0);
  m_Base.Update();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  // Without a transition, the frame that ends the state does not draw the new picture yet; the
  // following one does.
  EXPECT_EQ(Rgb(3, 3), 0u);
  m_Base.Update();
  EXPECT_EQ(Rgb(3, 3), 0xFF0000u);
}

TEST_F(LayerBaseTest, CrossFadeReachesTheEndInTheSecondFrame) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    // A skip press takes the progress straight to 256 in the first frame. The second pass fades
    // from the red picture the first one left.
    m_Host.skip = skip;
    Ready(0, skip ? "<:0000FF:>" : "<:FF0000:>");
    m_Base.SetScreenTrans(46, 255);
    m_Base.StartScreenTrans();
    m_Base.Update();
    if (!skip) {
      EXPECT_EQ(m_Base.GetProgress(), 255);
      EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
      // 255 / 256 of the way from black.
      EXPECT_NE(Rgb(3, 3), 0xFF0000u);
      // Only the red channel is tested, with some room for rounding: 255 * 255 / 256 is about 254.
      EXPECT_GT(Rgb(3, 3) >> 16, 0xF0u);
      m_Base.Update();
    }
    // Progress is capped at 256, where the new picture is complete: 255 + 255 would be 510.
    EXPECT_EQ(m_Base.GetProgress(), 256);
    EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
    EXPECT_EQ(Rgb(3, 3), skip ? 0x0000FFu : 0xFF0000u);
  }
}

TEST_F(LayerBaseTest, MosaicEndsOnTheNewPicture) {
  Ready(0, "<:00FF00:>");
  m_Base.SetScreenTrans(72, 100);
  m_Base.StartScreenTrans();
  // Two steps of 100 give 200, still short of 256; the third reaches the end and, unlike an update
  // without a transition, already shows the final picture.
  Frames(2);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
  m_Base.Update();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_EQ(Rgb(kWidth - 1, kHeight - 1), 0x00FF00u);
}

TEST_F(LayerBaseTest, EmptyLayersGoAfterMoreThanAHundredIdleFrames) {
  Ready(2, "<:FF0000:>");
  m_Base.StartScreenTrans();
  m_Base.Update();  // the transition ends: the first idle frame
  // Both stay empty, one below the filled layer 2 and one above it. Only the one above can be
  // removed, because the table is cut down from its top.
  m_Base.GetLayer(1);
  m_Base.GetLayer(9);
  EXPECT_EQ(m_Base.GetLayerCount(), 10);
  // Together with the frame that ended the transition this makes 100 idle frames.
  Frames(99);
  EXPECT_EQ(m_Base.GetLayerCount(), 10);
  m_Base.Update();
  EXPECT_EQ(m_Base.GetLayerCount(), 10);  // 100 idle frames keep them
  m_Base.Update();
  EXPECT_EQ(m_Base.GetLayerCount(), 3);  // 101 remove those above layer 2
  EXPECT_NE(m_Base.FindLayer(1), nullptr);
  EXPECT_EQ(m_Base.FindLayer(9), nullptr);
}

TEST_F(LayerBaseTest, ClickWaitAfterTheSystemHide) {
  for (int i : {1, 2, 3}) Ready(i, "<8*8:FFFFFF");
  m_Base.StartScreenTrans();
  m_Base.Update();
  Layer(2).HidePage();
  // Of these numbers only 1 changes anything: 2 is hidden already, 7 was never made, and -1 and
  // 1000 lie outside the table. The last three must be passed over without harm.
  m_Base.m_SystemHideLayer = {1, 2, 7, -1, 1000};
  m_Base.SystemHide();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateClickWait);
  EXPECT_FALSE(Layer(1).IsPageVisible());
  EXPECT_TRUE(Layer(3).IsPageVisible());
  // The wait has no time limit; it takes a push to end it, and the hidden layers come back in that
  // same frame.
  Frames(3);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateClickWait);
  m_Host.right = true;
  m_Base.Update();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_TRUE(Layer(1).IsPageVisible());
  // Hidden before the system hide: stays hidden.
  EXPECT_FALSE(Layer(2).IsPageVisible());
  // Nothing to hide: no wait.
  m_Base.m_SystemHideLayer.clear();
  m_Base.SystemHide();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
}

// Puts journal-writing fakes in place of the classes for type 5, dialogs, and type 2, button
// pages. As members of the derived class they are destroyed before the manager and the journal in
// the base fixture.
class DialogTest : public LayerBaseTest {
 protected:
  ScopedClass m_Dialogs{5, m_Journal};
  ScopedClass m_Buttons{2, m_Journal};
};

TEST_F(DialogTest, DialogInputThenClose) {
  Ready(0, "<:FF0000:>");
  m_Base.StartScreenTrans();
  m_Base.Update();
  // While this flag is set the fake reports that it still waits for input; clearing it stands for
  // the player's answer.
  m_Journal.waiting["ask.zdg"] = true;
  m_Base.OpenDialog("ask.zdg", 10, 20, "Quit?");
  // Layer 0 holds the background, so the dialog goes on the next one up.
  EXPECT_EQ(m_Base.FindTopLayerByType(5), 1);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: SetPos 10,20"));
  EXPECT_TRUE(m_Journal.Has("ask.zdg: PutText Quit?"));
  // Input may start only once the dialog's transition is over, which takes the first frame.
  EXPECT_FALSE(m_Journal.Has("ask.zdg: StartInput"));
  m_Base.Update();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: StartInput"));
  Frames(5);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  m_Journal.waiting["ask.zdg"] = false;
  m_Base.Update();
  // Closing deletes the dialog and runs a transition of its own, so the game gets control back one
  // frame later.
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: deleted"));
  m_Base.Update();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_EQ(m_Base.FindTopLayerByType(5), -1);
}

TEST_F(DialogTest, ButtonPageGetsItsPatternsAndCloseLeavesTheLayerAbove) {
  m_Journal.waiting["menu.zbt"] = true;
  // The list is read as pairs of button and pattern: 3,10 and 4,11. The odd 5 at the end has no
  // partner and is dropped.
  m_Base.OpenButtonPage("menu.zbt", 0, 0, {3, 10, 4, 11, 5});
  EXPECT_TRUE(m_Journal.Has("menu.zbt: SetDrawPattern 3,10"));
  EXPECT_TRUE(m_Journal.Has("menu.zbt: SetDrawPattern 4,11"));
  EXPECT_EQ(m_Journal.calls.size(), 4u);  // load, position, two pairs
  m_Base.Update();
  ASSERT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  // Something puts a picture above the page while it waits.
  Layer(1).LoadReadyFile("<8*8:FFFFFF");
  // Committed directly, without a screen update, so the waiting page is not disturbed. Closing
  // must then delete the page's own layer and not simply the topmost one.
  Layer(1).CommitReadyFile();
  m_Journal.waiting["menu.zbt"] = false;
  Frames(2);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_TRUE(m_Journal.Has("menu.zbt: deleted"));
  EXPECT_EQ(Layer(1).GetPageType(), 0);
}

TEST_F(DialogTest, DialogThatCouldNotBeBuiltGivesTheGameBack) {
  // The name's ending does not lead to a dialog class, yet the state still goes on to dialog
  // input. The failure is noticed there and ends the wait instead of blocking the game.
  m_Base.OpenDialog("ask.txt", 0, 0, "Quit?");
  m_Base.Update();
  ASSERT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  // Messages from opening the file are dropped, so the count below shows that the input failure is
  // reported once and not in each of the three frames.
  m_Capture.logged().clear();
  Frames(3);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_EQ(m_Capture.logged().size(), 1u);
  EXPECT_TRUE(m_Capture.Has("ダイアログの入力で問題が発生した."_sj));
}

TEST_F(DialogTest, SaveScreenOverAWaitingDialog) {
  ScopedClass zsv(8, m_Journal);
  m_Base.LoadSystemLayer("save.zsv", 0, 0);
  m_Journal.waiting["ask.zdg"] = true;
  m_Base.OpenDialog("ask.zdg", 0, 0, "Quit?");
  m_Base.Update();
  ASSERT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  m_Journal.calls.clear();

  m_Journal.waiting["save.zsv"] = true;
  // The argument reaches the layer as its mode. The dialog underneath has its input ended but is
  // not deleted, so it can resume later.
  m_Base.ShowSystemLayer(1);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: EndInput"));
  EXPECT_TRUE(m_Journal.Has("save.zsv: SetMode 1"));
  EXPECT_TRUE(m_Base.IsSystemLayerShown());
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
  // Four steps of 64 give 256, the end of the fade; only then does the save screen take input.
  Frames(4);  // step 64
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateSystemInput);
  EXPECT_TRUE(m_Journal.Has("save.zsv: StartInput"));
  Frames(2);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateSystemInput);

  // Emptied again so that the StartInput found at the end must be a second one, sent when the
  // dialog gets its input back.
  m_Journal.calls.clear();
  m_Journal.waiting["save.zsv"] = false;
  m_Base.Update();
  EXPECT_TRUE(m_Journal.Has("save.zsv: SetMode -1"));
  // The layer counts as gone from the moment its input ends, although its fade-out still needs
  // four frames.
  EXPECT_FALSE(m_Base.IsSystemLayerShown());
  Frames(4);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: StartInput"));
}

TEST_F(DialogTest, MenuItemsFollowTheStateAndTheNativeMode) {
  ScopedClass zsv(8, m_Journal);
  // Without a save/load screen nothing can be loaded or saved.
  m_Base.Update();
  // The first frame reports the four items even though they start out off; later frames report
  // changes only.
  EXPECT_EQ(m_Host.menu, (std::vector<std::string>{"11 off", "13 off", "12 off", "14 off"}));
  m_Host.menu.clear();
  m_Base.LoadSystemLayer("save.zsv", 0, 0);
  m_Host.canSave = true;
  m_Base.Update();
  EXPECT_EQ(m_Host.menu, (std::vector<std::string>{"11 on", "13 on", "12 on", "14 on"}));
  m_Host.menu.clear();
  // Native mode outweighs the rest: the items go off although saving is still possible and the
  // save screen is loaded.
  m_Host.nativeMode = true;
  m_Base.Update();
  EXPECT_EQ(m_Host.menu, (std::vector<std::string>{"11 off", "13 off", "12 off", "14 off"}));
  m_Host.menu.clear();
  m_Base.Update();
  EXPECT_TRUE(m_Host.menu.empty());
}

// No such movie: the movie state still blacks the screen and ends next frame.
TEST_F(LayerBaseTest, AMovieThatDoesNotOpenEndsOnTheNextFrame) {
  Ready(0, "<:FF0000:>");
  m_Base.StartScreenTrans();
  Frames(2);
  m_Base.PlayMovie("op.mpg", 0, false);
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateMovie);
  // Sounds, cursor and the black screen are dealt with inside PlayMovie, before a frame runs.
  EXPECT_TRUE(m_Host.soundsStopped);
  EXPECT_TRUE(m_Host.cursorHidden);
  EXPECT_EQ(Rgb(3, 3), 0u);
  m_Base.Update();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_FALSE(m_Host.cursorHidden);
  // The picture is back in the very frame that ends the movie, with no black frame between.
  EXPECT_EQ(Rgb(3, 3), 0xFF0000u);
}

// A movie that opens holds the movie state until its end or, with click
// skip, a push; then the whole screen is drawn again.
TEST_F(LayerBaseTest, MoviePlaysUntilItsEndOrASkippingClick) {
  // Playing time is measured on a virtual clock. It is a local object, so it must be taken out
  // again at the end of the test.
  ZVirtualClock clock;
  SetClock(&clock);
  const std::string oldBase = GetBaseFolder();
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("zvn_layer_movie_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SetBaseFolder(dir.string() + "/");
  movie_testing::MovieSpec spec;
  spec.width = 32;
  spec.height = 24;
  spec.seconds = 0.4;
  spec.colour = [](double) { return 0x00FF00u; };
  ASSERT_TRUE(movie_testing::WriteMovie((dir / "op.mpg").string(), spec));
  CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
  screen.SetDisplay(false, 64, 48, 32);
  m_Base.SetScreen(&screen);
  Ready(0, "<:FF0000:>");
  m_Base.StartScreenTrans();
  Frames(2);

  for (bool clickSkip : {false, true}) {
    SCOPED_TRACE(clickSkip ? "click skip" : "no click skip");
    // The first pass leaves the left button down, which could end the second movie before its
    // picture is checked.
    m_Host.left = m_Host.right = false;
    m_Base.PlayMovie("op.mpg", 0, clickSkip);
    ASSERT_EQ(m_Base.GetState(), ZLayerBase::kStateMovie);
    const std::uint32_t start = clock.Now();
    Frames(3);
    // The mask leaves out green, so red and blue must be 0. Green only has to be above 0xC0, as a
    // decoded colour need not match exactly.
    EXPECT_EQ(screen.GetSecondary()->GetPixel(32, 24) & 0xFF00FF, 0u);  // green-ish
    EXPECT_GT(screen.GetSecondary()->GetPixel(32, 24) >> 8 & 0xFF, 0xC0u);
    EXPECT_EQ(screen.GetSecondary()->GetPixel(2, 2) & 0xFFFFFF, 0u);  // outside the 32 x 24 picture
    m_Host.left = true;
    m_Base.Update();
    EXPECT_EQ(m_Base.GetState(), clickSkip ? ZLayerBase::kStateIdle : ZLayerBase::kStateMovie);
    // The limit of 100 frames turns a movie that never ends into a failed check instead of a
    // hanging test.
    for (int i = 0; i < 100 && m_Base.GetState() == ZLayerBase::kStateMovie; ++i) m_Base.Update();
    EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
    if (!clickSkip) {
      EXPECT_NEAR(int(clock.Now() - start), 400, 60);
    }
    EXPECT_FALSE(m_Host.cursorHidden);
    EXPECT_EQ(Rgb(3, 3), 0xFF0000u);
  }
  // The manager outlives this local screen, so it must let go of the pointer first.
  m_Base.SetScreen(nullptr);
  SetBaseFolder(oldBase);
  SetClock(nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(LayerBaseTest, SaveGroupsRoundTripAndALoadFadesToBlack) {
  m_Base.m_SystemHideLayer = {3, 1};
  m_Base.SetScreenTrans(72, 16);
  m_Base.SetDialogTrans(46, 8);
  MemorySerializer s;
  m_Base.Store(s);
  ASSERT_EQ(s.groups.size(), 3u);
  EXPECT_EQ(s.groups[0].tag, "LYR");
  // The length of the list, its two numbers, then mode and step for screen and dialog: 1 + 2 + 4 =
  // 7.
  EXPECT_EQ(s.groups[0].values.size(), 7u);
  // Empty filter and pan groups in the layout a full save has.
  EXPECT_EQ(s.groups[1].tag, "FLT");
  EXPECT_EQ(s.groups[1].values,
            (std::vector<MemorySerializer::Value>{0, std::uint32_t{0}, 0, 0, 0}));
  EXPECT_EQ(s.groups[2].tag, "PAN");
  EXPECT_EQ(s.groups[2].values, (std::vector<MemorySerializer::Value>{std::string(), 0}));

  Ready(0, "<:FFFFFF:>");
  Ready(4, "<8*8:FF0000");
  m_Base.StartScreenTrans();
  // 256 / 16 is 16 frames for the transition, which leaves four to draw the result. The pixel at
  // 3,3 is red because layer 4's square covers the white ground there.
  Frames(20);  // mode 72, step 16
  ASSERT_EQ(Rgb(3, 3), 0xFF0000u);

  ZLayerBase loaded;
  loaded.SetHost(&m_Host);
  loaded.CreateWorkPlanes();
  // Gives the second manager a picture from before the load, to see that loading clears it.
  loaded.GetLayer(4)->LoadReadyFile("<8*8:FF0000");
  static_cast<ZLayer*>(loaded.GetLayer(4))->CommitReadyFile();
  loaded.Restore(s);
  EXPECT_EQ(loaded.m_SystemHideLayer, (std::vector<int>{3, 1}));
  EXPECT_EQ(loaded.GetScreenTransMode(), 72);
  EXPECT_EQ(loaded.GetScreenTransStep(), 16);
  EXPECT_EQ(loaded.GetDialogTransMode(), 46);
  EXPECT_EQ(loaded.GetDialogTransStep(), 8);
  EXPECT_EQ(loaded.GetState(), ZLayerBase::kStateTransition);
  loaded.Update();
  EXPECT_LT(Rgb(3, 3) >> 16, 0xFFu);  // fading
  // Five updates in all finish the fade. At the restored step of 16 they would only reach 80, so
  // the load fade does not run at the saved step.
  for (int i = 0; i < 4; ++i) loaded.Update();
  EXPECT_EQ(loaded.GetState(), ZLayerBase::kStateIdle);
  EXPECT_EQ(static_cast<ZLayer*>(loaded.GetLayer(0))->GetPageType(), 0);
  EXPECT_TRUE(static_cast<ZLayer*>(loaded.GetLayer(4))->IsEmpty());
  loaded.Update();
  // The two pixels stood for different layers, the red square and the white ground; both have to
  // be black now.
  EXPECT_EQ(Rgb(3, 3), 0u);
  EXPECT_EQ(Rgb(kWidth - 1, kHeight - 1), 0u);
}

TEST_F(LayerBaseTest, RestoreChecksTheSavedModesAndSteps) {
  MemorySerializer s;
  // An empty list, then screen mode 150 with step 0 and dialog mode 46 with step -4. Saved values
  // pass the same checks as values set by a call: the undefined mode becomes 0 and both steps
  // become 255.
  s.groups.push_back({"LYR", 0, {0, 150, 0, 46, -4}});
  m_Base.Restore(s);
  EXPECT_EQ(m_Base.GetScreenTransMode(), 0);
  EXPECT_EQ(m_Base.GetScreenTransStep(), 255);
  EXPECT_EQ(m_Base.GetDialogTransMode(), 46);
  EXPECT_EQ(m_Base.GetDialogTransStep(), 255);
  // A list longer than its group stops at the end of the group.
  MemorySerializer cut;
  // The group claims five entries but holds two, so reading has to stop at 1 and 2 without running
  // past the data.
  cut.groups.push_back({"LYR", 0, {5, 1, 2}});
  m_Base.Restore(cut);
  EXPECT_EQ(m_Base.m_SystemHideLayer, (std::vector<int>{1, 2}));
}

}  // namespace
