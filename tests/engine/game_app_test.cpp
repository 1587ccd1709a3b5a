/*
 * Writes small boot definitions and scenarios, boots the engine on them and steps it frame by
 * frame, then compares the engine's state, the files it leaves and the calls its recording
 * services logged. A test sets up its files first, then calls Boot, Run for a number of frames,
 * and Quit, which is when settings, persistent variables and read marks reach the disk. The
 * services share one event log in the factory, so a test clears it to tie a call to a particular
 * frame. The tests at the end do without that fixture and use the quit question and the whole
 * headless program directly.
 */
#include "engine/game_app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/confirm_quit.h"
#include "engine/program_main.h"
#include "booted_game.h"
#include "engine_test_support.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "recording_services.h"
#include "testing/report_capture.h"
#include "script/executor.h"
#include "script/variables.h"

namespace {

using zvn::testing::Events;

class GameAppTest : public zvn::testing::BootedGameTest {
 protected:
  // Returns the raw fixed-point value, so a script's 4 compares equal to 4 * kFixedOne. SetNumber
  // takes a plain integer and converts it itself.
  ZFixed Number(const std::string& name, int i = 0) { return app->Variables()->GetNumberByName(name, i); }
  void SetNumber(const std::string& name, int v, int i = 0) {
    app->Variables()->SetNumberByName(zvn::IntToFixed(v), name, i);
  }
  // Searches everything logged since the last clear. A negative check therefore covers all those
  // frames, while a positive one dates a call only if the log was cleared just before.
  bool Saw(const std::string& e) const {
    return std::find(factory->events.begin(), factory->events.end(), e) != factory->events.end();
  }
};

TEST_F(GameAppTest, ComponentsAreMadeAndDeletedInTheirOrder) {
  // The numbers come back in the expected calls: 210 and 3 of #GUD join r.bmp in SetUnivTransRule,
  // and #GSP gives the 4 and 5 of LoadSystemLayer.
  Write("GAME/Game.ZVN", {"$GFT = \"a.zft\", \"b.zft\"", "$GUR = \"r.bmp\"", "#GUD = 210, 0, 3", "#GSP = 4, 5",
                         "$GSS = \"main.zsn\""});
  Write("GAME/Game.ZSV", {"#DUM = 1"});
  Write("main.zsn", {"@CWT 1000"});
  Boot();
  EXPECT_EQ(factory->Calls(), (Events{"new layers", "new input", "new bgm", "new voice", "new se", "new backlog",
                                      "new fonts", "fonts.AddLoad a.zft", "fonts.AddLoad b.zft",
                                      "layers.SetUnivTransRule 210 r.bmp 3", "layers.LoadSystemLayer GAME/Game.ZSV 4 5"}));
  // From here the log holds the shutdown alone. The parts are deleted in the order they were made,
  // not in reverse.
  factory->events.clear();
  Quit();
  EXPECT_EQ(factory->Calls(),
            (Events{"delete layers", "delete input", "delete bgm", "delete voice", "delete se", "delete backlog",
                    "delete fonts"}));
  EXPECT_TRUE(Has("GAME.INI"));
  EXPECT_EQ(app->Executor(), nullptr);
}

TEST_F(GameAppTest, EscapeEndsTheStepBeforeTheSoundUpdate) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CWT 100000"});
  escapeFrames = {3};
  Boot();
  factory->events.clear();
  // Run returns the number of frames stepped, so 3 out of 100 shows that Esc in frame 3 ended the
  // loop.
  EXPECT_EQ(Run(100), 3);
  const Events& e = factory->events;
  // The search runs from the back and finds the latest input.Update. If that is also rbegin, it is
  // the final entry of the log and no sound update followed it.
  const auto lastInput = std::find(e.rbegin(), e.rend(), "input.Update");
  EXPECT_EQ(lastInput, e.rbegin());  // nothing after the input of the Esc frame
  Quit();
  EXPECT_TRUE(Has("GAME.INI"));  // written all the same
}

// Follows one click through two frames: the first stops the sounds and ends the native mode, the
// second runs the interrupt scenario.
TEST_F(GameAppTest, ClickInterruptJumpsStopsSoundAndAbortsTheNativeMode) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDW #hit"});
  Write("main.zsn", {"@CIT \"intr.zsn\"", "@CIP 5", "@CWT 100000"});
  Write("intr.zsn", {"@CSS #hit,1", "@CWT 100000"});
  leftFrames = {3};
  Boot();
  // Keeps native mode 5 from finishing by itself, so it is still running when the click comes in
  // frame 3.
  factory->host->hold = true;
  Run(2);
  EXPECT_EQ(app->SystemMode, 5);
  factory->events.clear();
  Run(1);  // the click
  EXPECT_TRUE(app->AbortFlag);
  EXPECT_EQ(app->ClickInterruptFlag, 0);
  EXPECT_TRUE(Saw("layers.ClearAllReadyFiles"));
  EXPECT_TRUE(Saw("bgm.Stop"));
  EXPECT_TRUE(Saw("voice.Stop"));
  EXPECT_TRUE(Saw("se.StopAll"));
  // The mode still gets a step in the click's frame and ends there with result -1, although hold
  // is still set.
  EXPECT_TRUE(Saw("host.NativeModeStep 5"));
  EXPECT_EQ(app->SystemMode, 0);
  EXPECT_EQ(app->InnerResult, -1);
  Run(1);
  // The abort flag lasts for that one frame. #hit is set nowhere but in intr.zsn, so its 1 proves
  // that the jump took place.
  EXPECT_FALSE(app->AbortFlag);
  EXPECT_EQ(Number("#hit"), zvn::kFixedOne);
  Quit();
}

TEST_F(GameAppTest, SystemRequestsWaitForTheNextStepAndDropDuringANativeMode) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CIP 5", "@CWT 100000"});
  Boot();
  factory->host->hold = true;
  Run(1);
  ASSERT_EQ(app->SystemMode, 5);
  // The request is accepted even while a native mode runs; it is the next step that discards it.
  EXPECT_TRUE(app->RequestSaveScreen());
  EXPECT_FALSE(Saw("layers.ShowSystemLayer 1"));  // nothing before the next step
  Run(1);
  EXPECT_EQ(app->PendingSystemCommand, 0);
  // With the mode released, three more frames show that the request was dropped and not merely
  // postponed.
  factory->host->hold = false;
  Run(3);
  EXPECT_FALSE(Saw("layers.ShowSystemLayer 1"));

  // Pairs each request with the layer call it must lead to. The quick load, call number 2, is
  // tested apart because it also depends on a quick-save file.
  struct Case {
    bool (ZEngineState::*request)();
    const char* call;
  };
  const Case cases[] = {{&ZEngineState::RequestLoadScreen, "layers.ShowSystemLayer 0"},
                        {&ZEngineState::RequestSaveScreen, "layers.ShowSystemLayer 1"},
                        {&ZEngineState::RequestQuickSave, "layers.ShowSystemLayer 3"}};
  for (const Case& c : cases) {
    // Without this clear, a call left by an earlier case could satisfy the check.
    factory->events.clear();
    EXPECT_TRUE((app.get()->*c.request)());
    Run(1);
    EXPECT_TRUE(Saw(c.call)) << c.call;
  }
  factory->events.clear();
  app->RequestSystemHide();
  Run(1);
  EXPECT_TRUE(Saw("layers.SystemHide"));
  // No quick-save file: the quick load is forgotten.
  factory->events.clear();
  app->RequestQuickLoad();
  Run(1);
  EXPECT_FALSE(Saw("layers.ShowSystemLayer 2"));
  EXPECT_EQ(app->PendingSystemCommand, 0);
  // Disabled save and load leave no request.
  app->SaveLoadEnabled = false;
  EXPECT_FALSE(app->RequestLoadScreen());
  EXPECT_EQ(app->PendingSystemCommand, 0);
  Quit();
}

TEST_F(GameAppTest, LeftClickEndsFastForwardAndSkipping) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CWT 100000"});
  leftFrames = {3};
  Boot();
  app->StartFastForward();
  app->ToggleSkipRead();
  app->Config().m_SkipStop = true;
  // Frames 1 and 2 pass without a click and must leave the modes on; the click in frame 3 then
  // ends them all in a single step.
  Run(2);
  EXPECT_TRUE(app->Config().m_FastForward);
  EXPECT_TRUE(app->Config().m_SkipRead);
  Run(1);
  EXPECT_FALSE(app->Config().m_FastForward);
  EXPECT_FALSE(app->Config().m_SkipRead);
  EXPECT_FALSE(app->Config().m_SkipStop);
  Quit();
}

TEST_F(GameAppTest, QuickLoadRestoresTheLastSnapshot) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDW #a,$s"});
  // The snapshot is taken at @LCA, between the two assignments, so it holds #a = 1 while the
  // running game goes on to 2.
  Write("main.zsn", {"@CSS #a,1", "@LCA ", "@CSS #a,2", "@CWT 100000"});
  Boot();
  EXPECT_FALSE(app->Archive().SaveSlot(0));  // no snapshot yet
  EXPECT_FALSE(Has("GAME.S00"));
  Run(3);
  ASSERT_TRUE(app->Archive().HasSnapshot());
  EXPECT_EQ(Number("#a"), 2 * zvn::kFixedOne);
  app->SystemCaption = "changed";
  ASSERT_TRUE(app->Archive().SaveSlot(0));
  // Slot 0 is the quick-save slot, stored as GAME.S00.
  EXPECT_TRUE(app->Archive().QuickSaveExists());
  // A third value makes the outcome unambiguous: 3 would mean nothing was loaded, 2 the state at
  // the time of saving, 1 the snapshot.
  SetNumber("#a", 3);
  ASSERT_TRUE(app->Archive().LoadSlot(0));
  EXPECT_EQ(Number("#a"), zvn::kFixedOne);  // the state of the snapshot, not of the save
  EXPECT_EQ(app->SystemCaption, "Dirireva Zeza Zovid");
  EXPECT_TRUE(app->SaveLoadEnabled);
  // The quick load now goes through the layer manager.
  app->RequestQuickLoad();
  Run(1);
  EXPECT_TRUE(Saw("layers.ShowSystemLayer 2"));
  Quit();
}

TEST_F(GameAppTest, SlotSavedTwiceHoldsOneHeaderAndOneBlock) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDW #a"});
  Write("main.zsn", {"@LCA ", "@CWT 100000"});
  Boot();
  Run(2);
  // The filler makes it visible that SaveSlot puts the header's length, 2048, into its first word.
  const std::vector<std::uint8_t> header(2048, 0x5A);
  ASSERT_TRUE(app->Archive().SaveSlot(5, header));
  ASSERT_TRUE(app->Archive().SaveSlot(5, header));
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(app->Archive().Snapshot().Encode(block));
  const std::vector<std::uint8_t> file = zvn::testing::ReadBytes(Program() / "GAME.S05");
  // A second save that appended instead of replacing would make the file twice this size.
  ASSERT_EQ(file.size(), 2048 + block.size());
  EXPECT_EQ(zvn::testing::Words(file)[0], 2048u);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), file.begin() + 2048));
  EXPECT_TRUE(app->Archive().LoadSlot(5));
  // Slot numbers on both sides of the range are refused, 100 above and -1 below.
  EXPECT_FALSE(app->Archive().SaveSlot(100, header));
  EXPECT_FALSE(app->Archive().LoadSlot(-1));
  Quit();
}

TEST_F(GameAppTest, DamagedSlotsAreRefusedAndTheGameStaysAsItIs) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDW #a"});
  Write("main.zsn", {"@CSS #a,1", "@LCA ", "@CWT 100000"});
  Boot();
  Run(2);
  ASSERT_TRUE(app->Archive().SaveSlot(0));
  const std::vector<std::uint8_t> good = zvn::testing::ReadBytes(Program() / "GAME.S00");
  // The running state now differs from the slot's, where #a is 1, so even a partly applied load
  // would show.
  SetNumber("#a", 9);
  app->SystemCaption = "running";

  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 8);
  std::vector<std::uint8_t> foreign{'B', 'M', 0x10, 0, 0, 0, 0, 0};
  // The caption text of group GAM (the second group) claims more words than the group has.
  std::vector<std::uint8_t> badCount = good;
  const std::vector<std::uint32_t> w = zvn::testing::Words(good);
  // The block starts with the number of groups, then each group's size in words, then the groups
  // themselves. With 3 groups and a first group of 20 words, the second starts at word 1 + 3 + 20
  // = 24.
  const std::size_t gam = 1 + w[0] + w[1];
  ASSERT_EQ(w[gam], ZSerialize::TagWord("GAM"));
  // Words are little-endian, so byte 3 is the highest one and the count becomes at least
  // 0x7F000000, over two thousand million.
  badCount[4 * (gam + 2 + 1) + 3] = 0x7F;  // SystemStr's word count
  // A group with a word more than its reader takes.
  std::vector<std::uint8_t> longer = good;
  // Raises the size of GAM in the table, and the next line inserts a zero word at the group's old
  // end. Table and data still agree, so the fault shows only when the group's reader leaves a word
  // over.
  longer[4 * 2] += 1;
  longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(4 * (gam + w[2])), {0, 0, 0, 0});
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"truncated", truncated}, {"foreign", foreign}, {"bad count", badCount}, {"longer group", longer}, {"empty", {}}};
  // One failed load must not influence the next: the number and the caption are checked after
  // every damaged file.
  for (const auto& [what, bytes] : cases) {
    zvn::testing::WriteBytes(Program() / "GAME.S00", bytes);
    EXPECT_FALSE(app->Archive().LoadSlot(0)) << what;
    EXPECT_EQ(Number("#a"), 9 * zvn::kFixedOne) << what;
    EXPECT_EQ(app->SystemCaption, "running") << what;
  }
  Quit();
}

TEST_F(GameAppTest, PersistentVariablesAndReadMarksSurviveTwoRuns) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDG #sav[3]"});
  // Menu item 33 is needed here, since without it no read-mark file is written.
  Write("GAME/Game.ZMN", {"$MNS = \"File\", \".Skip\"", "#MNF = 0, 33"});
  Write("main.zsn", {"@CSS #sav[0],4", "@CSS #sav[2],6", "@CWT 100000"});
  Boot();
  Run(3);
  Quit();
  EXPECT_TRUE(Has("GAME.SGV"));
  EXPECT_TRUE(Has("GAME.IPL"));

  // This scenario no longer sets #sav[0], and no frame is run after the second Boot, so the values
  // and marks checked below can only come from the files.
  Write("main.zsn", {"@CSS #sav[1],5", "@CSS #sav[2],6", "@CWT 100000"});  // same line count
  Boot();
  EXPECT_EQ(Number("#sav", 0), 4 * zvn::kFixedOne);
  EXPECT_EQ(Number("#sav", 2), 6 * zvn::kFixedOne);
  const ZPassedLine& marks = *app->PassedLine();
  // Registering main.zsn again finds the entry that was loaded and adds no second one.
  ASSERT_EQ(marks.Files().size(), 1u);
  EXPECT_EQ(marks.Files()[0], "main.zsn");
  EXPECT_TRUE(marks.Marks()[0].Get(0));
  EXPECT_TRUE(marks.Marks()[0].Get(1));
  Quit();
}

// What the layer manager asks of the engine reaches the engine's own parts.
TEST_F(GameAppTest, LayerHostReachesInputMenuSoundAndSaveState) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CWT 100000"});
  Boot();
  Run(1);
  ZLayerHost& host = factory->layers->host;

  // Saving needs both a snapshot and SaveLoadEnabled; each is taken away in turn while the other
  // checks stay the same.
  EXPECT_FALSE(host.CanSave());  // no snapshot yet
  app->TakeSnapshot();
  EXPECT_TRUE(host.CanSave());
  app->SaveLoadEnabled = false;
  EXPECT_FALSE(host.CanSave());

  app->SystemMode = 3;
  EXPECT_TRUE(host.IsNativeModeRunning());
  app->SystemMode = 0;
  EXPECT_FALSE(host.IsNativeModeRunning());

  ASSERT_TRUE(app->Paths().m_Menu.IsEnabled(22));
  host.EnableMenuItem(22, false);
  EXPECT_FALSE(app->Paths().m_Menu.IsEnabled(22));

  // The recording input counts its frames. One UpdateInput moves it to frame + 1, so the presses
  // listed for that number below count as happening now.
  const int frame = factory->input->frame;
  host.UpdateInput();
  EXPECT_EQ(factory->input->frame, frame + 1);
  factory->input->skipFrames = {frame + 1};
  factory->input->rightFrames = {frame + 1};
  EXPECT_TRUE(host.IsSkipPress());
  EXPECT_TRUE(host.IsRightPush());
  EXPECT_FALSE(host.IsLeftPush());
  host.HideCursor();
  EXPECT_TRUE(factory->input->cursorHidden);
  host.UnhideCursor();
  EXPECT_FALSE(factory->input->cursorHidden);

  app->RequestRewind();
  app->RequestNextMessage();
  host.ClearFrameRequests();
  EXPECT_FALSE(app->Config().m_RewindRequest);
  EXPECT_FALSE(app->Config().m_NextMessageRequest);

  // Comparing the whole log, not single entries, also fixes the order of the three stops and rules
  // out further calls.
  factory->events.clear();
  host.StopSounds();
  EXPECT_EQ(factory->events, (Events{"bgm.Stop", "voice.Stop", "se.StopAll"}));
  Quit();
}

TEST_F(GameAppTest, WithoutPersistentDeclarationsNoVariableFileIsWritten) {
  // #local is declared with @CDF, not with the @CDG of the persistent variables, so there is
  // nothing to store at the end.
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDF #local"});
  Write("main.zsn", {"@CED "});
  Boot();
  Run(5);
  Quit();
  EXPECT_FALSE(Has("GAME.SGV"));
  EXPECT_FALSE(Has("GAME.IPL"));  // the default menu has no item 33
}

TEST_F(GameAppTest, DamagedVariableAndMarkFilesAreRefused) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDG #sav[2]"});
  Write("GAME/Game.ZMN", {"$MNS = \"File\", \".Skip\"", "#MNF = 0, 33"});
  Write("main.zsn", {"@CSS #sav[0],4", "@CWT 100000"});
  Boot();
  Run(2);
  Quit();
  for (const char* name : {"GAME.SGV", "GAME.IPL"}) {
    std::vector<std::uint8_t> bytes = zvn::testing::ReadBytes(Program() / name);
    // Cuts one 4-byte word off the end of each file, so most of the content is still readable and
    // a loader that applied it as it went would be caught.
    bytes.resize(bytes.size() - 4);
    zvn::testing::WriteBytes(Program() / name, bytes);
  }
  Boot();
  EXPECT_EQ(Number("#sav", 0), 0);  // the declared value, nothing half-read
  EXPECT_EQ(app->PassedLine()->Files().size(), 1u);  // only this run's registration
  EXPECT_FALSE(app->PassedLine()->Marks()[0].Get(0));
  Quit();
}

TEST_F(GameAppTest, DeclarationsAfterLine999AreReportedNotCarriedOut) {
  std::vector<std::string> boot{"$GSS = \"main.zsn\"", "@CDG #early"};
  for (int i = 1; i < 999; ++i) boot.push_back("@CDW #w" + std::to_string(i % 10));
  boot.push_back("@CDG #late");
  Write("GAME/Game.ZVN", boot);
  Write("main.zsn", {"@CWT 100000"});
  // Has to exist before Boot, as the report is made while the boot definitions are read.
  zvn::testing::ReportCapture reports;
  Boot();
  EXPECT_EQ(app->Variables()->GameScope().Vars().count(MakeNameKey("#late")), 0u);
  EXPECT_TRUE(reports.Contains("1001"));
  // The whole report is CP932 text.
  EXPECT_TRUE(reports.Contains(" の "_sj + std::string("1001") + " 行目の変数宣言は999行より後にあるため読み込みません."_sj));
  // The early declarations were carried out: reading one reports nothing.
  reports.lines.clear();
  Number("#early");
  EXPECT_TRUE(reports.lines.empty());
  Quit();
}

TEST_F(GameAppTest, DefaultScenarioReachesTheGameHostAndEnds) {
  Boot();  // no game: neither a BOT file nor a boot definition file
  // The built-in scenario ends by itself; 1000 is only a limit that keeps a hanging run from going
  // on forever.
  const int frames = Run(1000);
  EXPECT_LT(frames, 10);
  EXPECT_TRUE(Saw("host.NativeModeStep 100"));
  Quit();
  EXPECT_TRUE(Has("GAME.INI"));
  EXPECT_FALSE(Has("GAME.SGV"));
}

// Answers message boxes from a prepared list and keeps the requests. It installs itself as the
// responder on construction and removes itself on destruction, so it must live as long as boxes
// may appear.
class ScriptedAnswers : public ZMessageBoxResponder {
 public:
  explicit ScriptedAnswers(std::vector<int> answers) : m_Answers(std::move(answers)) { SetMessageBoxResponder(this); }
  ~ScriptedAnswers() override { SetMessageBoxResponder(nullptr); }
  int Answer(const ZMessageBoxRequest& r) override {
    requests.push_back(r);
    // Once the list is used up, further boxes are answered with No.
    const int a = m_Answers.empty() ? IDNO : m_Answers.front();
    if (!m_Answers.empty()) m_Answers.erase(m_Answers.begin());
    return a;
  }
  std::vector<ZMessageBoxRequest> requests;

 private:
  std::vector<int> m_Answers;
};

TEST(ConfirmQuit, AsksWithYesAndNoWithNoTheDefault) {
  // The two answers are used in order, so the first question is declined and the second accepted.
  // Second as the default button means No.
  ScriptedAnswers answers({IDNO, IDYES});
  EXPECT_FALSE(ConfirmQuit());
  EXPECT_TRUE(ConfirmQuit());
  ASSERT_EQ(answers.requests.size(), 2u);
  EXPECT_EQ(answers.requests[0].caption, "終了確認"_sj);
  EXPECT_EQ(answers.requests[0].text, "ゲームを終了しますか？"_sj);
  EXPECT_EQ(answers.requests[0].buttons, ZMessageBoxButtons::YesNo);
  EXPECT_EQ(answers.requests[0].defaultButton, ZMessageBoxDefault::Second);
}

TEST(HeadlessRun, DefaultScenarioWritesTheScreenAndTheSettings) {
  zvn::testing::TempFolder folder;
  const std::string program = (folder.Path() / "NOGAME").string();
  const std::string bmp = (folder.Path() / "last.bmp").string();
  std::vector<std::string> args{"--headless", "200", "--screenshot", bmp, program};
  EXPECT_EQ(zvn::testing::RunZvn(args), 0);
  const std::vector<std::uint8_t> picture = zvn::testing::ReadBytes(bmp);
  ASSERT_GE(picture.size(), 54u);
  EXPECT_EQ(picture[0], 'B');
  // Bytes 18 to 25 of a BMP hold its width and height.
  EXPECT_EQ(zvn::testing::Words(std::vector<std::uint8_t>(picture.begin() + 18, picture.begin() + 26)),
            (std::vector<std::uint32_t>{640, 480}));
  // A row is 640 * 3 = 1920 bytes, a multiple of 4, so it needs no padding; with the 54 header
  // bytes the file has 921654 bytes.
  EXPECT_EQ(picture.size(), 54u + 640u * 480u * 3u);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "NOGAME.INI"));
}

TEST(HeadlessRun, StoredFullScreenStartsInFullScreenAndIsKept) {
  zvn::testing::TempFolder folder;
  // The settings file is named after the program, so G.EXE reads and rewrites this G.INI.
  folder.Write("G.INI", {"System.ScreenMode=1", "Debug.SerializeLog=1"});
  std::vector<std::string> args{"--headless", "5", (folder.Path() / "G.EXE").string()};
  EXPECT_EQ(zvn::testing::RunZvn(args), 0);
  const std::string ini = folder.ReadAll("G.INI");
  // Including the line end makes the match cover the whole value; 10 would not pass for 1.
  EXPECT_NE(ini.find("System.ScreenMode=1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Debug.SerializeLog=1\r\n"), std::string::npos);
}

TEST(HeadlessRun, BadCommandLinesAreRefused) {
  // In turn: no frames, a frame count that is not a number, a screenshot without a headless run,
  // an unknown option, and two program paths. Each must give exit code 2.
  for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "0"},
                                        std::vector<std::string>{"--headless", "x"},
                                        std::vector<std::string>{"--screenshot", "a.bmp"},
                                        std::vector<std::string>{"--bogus"},
                                        std::vector<std::string>{"a", "b"}}) {
    EXPECT_EQ(zvn::testing::RunZvn(args), 2) << args[0];
  }
}

}  // namespace
