// The main window's hook: every menu command against recording fakes, the
// maximise button, the quit question, the CD-use switch, and the switch
// between windowed play and full screen on a fake display.
#include "engine/app_shell_hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/game_app.h"
#include "engine/system_dialogs.h"
#include "engine_test_support.h"
#include "graphics/screen.h"
#include "layers/draw_context.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/sj.h"
#include "recording_services.h"
#include "testing/fake_display_backend.h"

namespace {

using zvn::testing::GameFolderTest;
using zvn::testing::RecFactory;

// Records what the hook asks of its host as text and carries nothing out, so a test sees the
// request alone. Boot must set app before SwitchScreenMode can be called, because the entry reads
// the configuration.
class FakeShellHost : public ZAppShellHost {
 public:
  // The entry shows the mode requested at the moment of the call, which proves that the request
  // was stored before the host was told to switch.
  void SwitchScreenMode() override { calls.push_back(std::string("switch ") + (app->Config().m_FullScreenRequested ? "full" : "window")); }
  void Close() override { calls.push_back("close"); }
  ZFontFamilySource& FontFamilies() override { return fonts; }
  ZCDDriveSource& CDDrives() override { return drives; }

  class Fonts : public ZFontFamilySource {
   public:
    std::vector<std::string> Families() override { return {"IPAGothic"}; }
  } fonts;
  ZNoCDDrives drives;
  ZGameApp* app = nullptr;
  std::vector<std::string> calls;
};

// Answers message boxes in turn (No once the list is used up) and works
// dialogs through a function per dialog number (default: the close box).
class ScriptedResponses : public ZMessageBoxResponder, public ZDialogResponder {
 public:
  ScriptedResponses() {
    SetMessageBoxResponder(this);
    SetDialogResponder(this);
  }
  // The process-wide responders point at this object, so both are cleared before it is destroyed.
  ~ScriptedResponses() override {
    SetMessageBoxResponder(nullptr);
    SetDialogResponder(nullptr);
  }
  int Answer(const ZMessageBoxRequest& r) override {
    boxes.push_back(r);
    // Answers are used from the front, one per box, so a test can script several questions ahead.
    const int a = answers.empty() ? IDNO : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
  void Respond(ZModalDialog& dialog) override {
    dialogs.push_back(dialog.GetId());
    auto it = work.find(dialog.GetId());
    // A dialog without an entry in work is returned from untouched; its number has been recorded
    // all the same.
    if (it != work.end()) it->second(dialog);
  }
  std::vector<int> answers;
  std::vector<ZMessageBoxRequest> boxes;
  std::vector<int> dialogs;
  std::map<int, std::function<void(ZModalDialog&)>> work;
};

// Runs a hook over a real application in a temporary game folder, with the host, launcher and
// responders faked. The constructor installs the virtual clock and a test then calls Boot before
// anything else.
class AppShellHookTest : public GameFolderTest {
 protected:
  AppShellHookTest() { SetClock(&clock); }
  ~AppShellHookTest() override {
    // A test may already have shut the application down and reset it, as the command table does
    // after its last case. Otherwise the game host goes first, then the application, and the clock
    // is uninstalled while the member it points to still exists.
    if (app) {
      app->DestroyGameHost();
      app->Shutdown();
    }
    app.reset();
    zvn::SetDrawTarget(nullptr);
    SetClock(nullptr);
  }
  // May be called again within one test, but only after the earlier application is reset:
  // replacing factory destroys the object that application was built on.
  void Boot() {
    // The list names 22, 23 and 43, the entries whose check marks later tests read through
    // IsChecked.
    Write("GAME/Game.ZMN", {"$MNS=\"S\",\".c\",\".s\",\".w\",\".f\"", "#MNF=0,43,33,22,23"});
    factory = std::make_unique<RecFactory>();
    app = std::make_unique<ZGameApp>(*factory, probe, launcher);
    app->LoadConfiguration(ProgramPath());
    app->Start(nullptr);
    app->CreateGameHost();
    // Gives the help and home page commands something to open, so that the launcher records a file
    // and a URL.
    app->Paths().m_HelpFile = "help.html";
    app->Paths().m_HomePage = "https://example.org/";
    host.app = app.get();
    hook = std::make_unique<ZAppShellHook>(*app, host);
  }
  // What the commands can change, as text.
  std::string State() const {
    // The parts come in a fixed order, whatever order they happened in: the pending command, the
    // flags, then launcher, host, dialogs and boxes. A part appears only when it differs from the
    // state after Boot, so an idle command leaves just "pending 0". The expected strings in the
    // table depend on this order.
    const ZGameConfig& c = app->Config();
    std::string s = "pending " + std::to_string(app->PendingSystemCommand);
    if (c.m_FullScreenRequested) s += " full";
    if (c.m_SkipRead) s += " skip";
    if (c.m_FastForward) s += " ff";
    if (c.m_RewindRequest) s += " rewind";
    if (c.m_NextMessageRequest) s += " next";
    if (!c.m_UseCDSetting) s += " nocd";
    for (const std::string& o : launcher.opened) s += " " + o;
    for (const std::string& h : host.calls) s += " " + h;
    for (int d : responses.dialogs) s += " dialog " + std::to_string(d);
    for (const ZMessageBoxRequest& b : responses.boxes) s += " box " + b.caption;
    return s;
  }

  ZVirtualClock clock;
  zvn::testing::FakeLauncher launcher;
  std::unique_ptr<RecFactory> factory;
  std::unique_ptr<ZGameApp> app;
  FakeShellHost host;
  ScriptedResponses responses;
  std::unique_ptr<ZAppShellHook> hook;
};

// Each case runs one command on a freshly booted application and compares everything it could have
// changed, so an unwanted side effect fails as well as a missing one. Commands 50011 to 50014 and
// 50024 are left pending as their number less 50000; the others act within the call.
TEST_F(AppShellHookTest, EveryCommandReachesItsAction) {
  struct Case {
    int command;
    std::string state;
  } cases[] = {
      {50011, "pending 11"},
      {50012, "pending 12"},
      {50013, "pending 13"},
      {50014, "pending 14"},
      {50015, "pending 0 box 終了確認"_sj},  // answered No
      {50021, "pending 0 full"},
      {50022, "pending 0"},  // already windowed
      {50023, "pending 0 full"},
      {50024, "pending 24"},
      {50031, "pending 0 dialog 113"},
      {50032, "pending 0 dialog 115"},
      {50033, "pending 0 skip"},
      {50034, "pending 0 ff"},
      {50035, "pending 0 rewind"},
      {50036, "pending 0 next"},
      {50041, "pending 0 dialog 110"},
      {50042, "pending 0 dialog 114"},
      {50043, "pending 0 nocd box 警告"_sj},
      {50051, "pending 0 file help.html"},
      {50052, "pending 0 url https://example.org/"},
      {50053, "pending 0 dialog 108"},
      {50054, "pending 0 box システムバージョン"_sj},
      // Anything else does nothing: the auto-wait ids, the placeholder,
      // numbers outside the menu's range.
      {50037, "pending 0"},
      {50091, "pending 0"},
      {50098, "pending 0"},
      {50099, "pending 0"},
      {50000, "pending 0"},
      {49999, "pending 0"},
      {50100, "pending 0"},
      {1, "pending 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Boot();
    // The recorders belong to the fixture and outlive each application, so entries from the
    // previous case or from booting are dropped here.
    launcher.opened.clear();
    host.calls.clear();
    responses.dialogs.clear();
    responses.boxes.clear();
    // The high word of wParam (the notification code) is not part of the command.
    EXPECT_EQ(hook->OnMessage(nullptr, WM_COMMAND, static_cast<WPARAM>(c.command) | 0x10000, 0), 0);
    EXPECT_EQ(State(), c.state);
    // Follows the order of the fixture's destructor and leaves app null, which the next Boot
    // needs.
    app->DestroyGameHost();
    app->Shutdown();
    app.reset();
    std::filesystem::remove(Program() / "GAME.INI");  // each case starts from the same settings
  }
}

// Unlike the menu commands, which only store a request, the maximise button makes the hook call
// the host within the message. Restoring the window must not.
TEST_F(AppShellHookTest, MaximiseSwitchesAtOnce) {
  Boot();
  EXPECT_EQ(hook->OnMessage(nullptr, WM_SIZE, SIZE_RESTORED, 0), 0);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(hook->OnMessage(nullptr, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
  EXPECT_EQ(host.calls, std::vector<std::string>{"switch full"});
}

TEST_F(AppShellHookTest, SystemVersionBoxNamesTheProductThenThisRuntime) {
  Boot();
  hook->RunCommand(50054);
  ASSERT_EQ(responses.boxes.size(), 1u);
  const std::string& text = responses.boxes[0].text;
  // A match at position 0 makes this a prefix test; the two line breaks counted next mean three
  // lines of text.
  EXPECT_EQ(text.rfind("Dirireva Zeza Zovid\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_NE(text.find("ZVN"), std::string::npos);
  EXPECT_EQ(responses.boxes[0].buttons, ZMessageBoxButtons::Ok);
}

TEST_F(AppShellHookTest, QuitAnsweredNoThenYes) {
  Boot();
  responses.answers = {IDNO};
  hook->RunCommand(50015);
  EXPECT_TRUE(host.calls.empty());
  responses.answers = {IDYES};
  hook->RunCommand(50015);
  EXPECT_EQ(host.calls, std::vector<std::string>{"close"});
  // The boxes of both runs add up, so index 1 is the question that was answered Yes.
  ASSERT_EQ(responses.boxes.size(), 2u);
  EXPECT_EQ(responses.boxes[1].text, "ゲームを終了しますか？"_sj);
}

TEST_F(AppShellHookTest, CDUseFlipsItsMarkAndWarns) {
  Boot();
  ASSERT_TRUE(app->Config().m_UseCDSetting);
  hook->RunCommand(50043);
  EXPECT_FALSE(app->Config().m_UseCDSetting);
  // The menu mark has to follow the setting in both directions, and the warning appears each time,
  // hence two boxes at the end.
  EXPECT_FALSE(app->Paths().m_Menu.IsChecked(43));
  hook->RunCommand(50043);
  EXPECT_TRUE(app->Config().m_UseCDSetting);
  EXPECT_TRUE(app->Paths().m_Menu.IsChecked(43));
  ASSERT_EQ(responses.boxes.size(), 2u);
  EXPECT_EQ(responses.boxes[0].caption, "警告"_sj);
  EXPECT_EQ(responses.boxes[0].text, "このオプションは再起動後に有効です."_sj);
  EXPECT_EQ(responses.boxes[0].buttons, ZMessageBoxButtons::Ok);
}

TEST_F(AppShellHookTest, ScreenModeCommandsInEachMode) {
  Boot();
  ZGameConfig& c = app->Config();
  hook->RunCommand(50022);  // windowed already
  EXPECT_FALSE(c.m_FullScreenRequested);
  // Stands in for a completed switch: the requested and the current mode agree on full screen.
  c.m_FullScreenRequested = c.m_FullScreenCurrent = true;
  hook->RunCommand(50023);  // full screen already
  EXPECT_TRUE(c.m_FullScreenRequested);
  // 50021 toggles, so from full screen it requests the window. 50023 then requests full screen
  // again and 50022 takes that back, while the current mode stays as it was.
  hook->RunCommand(50021);
  EXPECT_FALSE(c.m_FullScreenRequested);
  hook->RunCommand(50023);
  hook->RunCommand(50022);
  EXPECT_FALSE(c.m_FullScreenRequested);
  EXPECT_TRUE(host.calls.empty());  // the frame loop switches, not the command
}

TEST_F(AppShellHookTest, TextSpeedDialogOkStoresItsSpeed) {
  Boot();
  app->Config().m_TextSpeed = 4;
  // Runs inside RunCommand while the dialog is open. The cast to a reference throws if the command
  // opened some other dialog.
  responses.work[kTextSpeedDialog] = [](ZModalDialog& d) {
    auto& speed = dynamic_cast<ZTextSpeedDialog&>(d);
    speed.MoveSlider(9);
    speed.Ok();
  };
  hook->RunCommand(50031);
  EXPECT_EQ(app->Config().m_TextSpeed, 9);
}

TEST_F(AppShellHookTest, HeadlessDialogsEndAsByTheirCloseBox) {
  Boot();
  // Removes the responder that the fixture installed, so nobody answers the dialogs, as in a
  // headless run.
  SetDialogResponder(nullptr);
  app->Config().m_TextSpeed = 4;
  // An unusual value shows whether a dialog that ends without OK writes its own choice back.
  app->Config().m_CDDrive = "q";
  for (int command : {50031, 50032, 50041, 50042, 50053}) hook->RunCommand(command);
  EXPECT_EQ(app->Config().m_TextSpeed, 4);
  EXPECT_EQ(app->Config().m_CDDrive, "q");
  EXPECT_EQ(app->Config().m_TextFontIsDefault, 1);
}

class ScreenSwitchTest : public AppShellHookTest {
 protected:
  // Windowed play, as the program starts: the stored depth is then 0.
  void Open() {
    Boot();
    auto backend = std::make_unique<FakeDisplayBackend>();
    // The backend is about to be moved into the screen, which owns it from then on; this pointer
    // is good only while screen lives.
    display = backend.get();
    screen = std::make_unique<CDIBDraw>(std::move(backend));
    screen->SetDisplay(false, 640, 480, 0);
    // Marks the pixel at x 7, y 5, index 5 * 640 + 7 = 3207, which Kept reads back after a switch.
    screen->GetSecondary()->GetPixels()[5 * 640 + 7] = 0x123456;
    // Drops the call made by opening the window, so Tries lists only the switches under test.
    display->calls.clear();
  }
  // This class's members are destroyed before the base destructor body runs, so the draw target is
  // cleared here, while screen still exists.
  ~ScreenSwitchTest() override { zvn::SetDrawTarget(nullptr); }
  std::uint32_t Kept() { return screen->GetPresentPixels().pixels[5 * 640 + 7]; }
  std::vector<std::string> Tries() const {
    std::vector<std::string> modes;
    for (const std::string& c : display->calls)
      if (c.rfind("mode ", 0) == 0) modes.push_back(c);
    return modes;
  }

  FakeDisplayBackend* display = nullptr;
  std::unique_ptr<CDIBDraw> screen;
};

TEST_F(ScreenSwitchTest, RefusedDepthFallsBackToSixteenBitsAndKeepsThePicture) {
  Open();
  // Refuses only full screen at depth 0, the stored depth, so the next attempt, 16 bits, succeeds.
  display->refused = {{640, 480, true, 0}};
  app->Config().m_FullScreenRequested = true;
  SwitchScreenMode(*app, *screen);
  EXPECT_EQ(Tries(), (std::vector<std::string>{"mode 640x480 full 0", "mode 640x480 full 16"}));
  bool full = false;
  int w = 0, h = 0, depth = 0;
  screen->GetDisplayMode(full, w, h, depth);
  EXPECT_TRUE(full);
  EXPECT_EQ(depth, 16);
  EXPECT_EQ(Kept(), 0x123456u);
  EXPECT_EQ(display->ScreenPixel(7, 5), 0x123456u);  // shown at once
  EXPECT_TRUE(app->Config().m_FullScreenCurrent);
  EXPECT_TRUE(app->Config().m_ScreenModeShown);
  EXPECT_TRUE(app->Paths().m_Menu.IsChecked(23));
  EXPECT_FALSE(app->Paths().m_Menu.IsChecked(22));

  SwitchScreenMode(*app, *screen);  // nothing requested differs: stays
  app->Config().m_FullScreenRequested = false;
  // Leaves only the switch back to be checked; it asks for depth 0 again although full screen ran
  // at 16.
  display->calls.clear();
  SwitchScreenMode(*app, *screen);
  EXPECT_EQ(Tries(), std::vector<std::string>{"mode 640x480 window 0"});
  EXPECT_EQ(Kept(), 0x123456u);
  EXPECT_FALSE(app->Config().m_ScreenModeShown);
}

TEST_F(ScreenSwitchTest, RefusedSwitchLeavesWindowedMarks) {
  Open();
  // With all four depths refused, the attempts run through 0, 16, 24 and 32 and then give up.
  display->refused = {{640, 480, true, 0}, {640, 480, true, 16}, {640, 480, true, 24}, {640, 480, true, 32}};
  app->Config().m_FullScreenRequested = true;
  SwitchScreenMode(*app, *screen);
  EXPECT_EQ(Tries(), (std::vector<std::string>{"mode 640x480 full 0", "mode 640x480 full 16",
                                                "mode 640x480 full 24", "mode 640x480 full 32"}));
  EXPECT_FALSE(screen->IsFullScreen());
  // The request is withdrawn as well, so it agrees with the current mode and a later call finds
  // nothing to switch.
  EXPECT_FALSE(app->Config().m_FullScreenRequested);
  EXPECT_FALSE(app->Config().m_FullScreenCurrent);
  EXPECT_TRUE(app->Paths().m_Menu.IsChecked(22));
  EXPECT_FALSE(app->Paths().m_Menu.IsChecked(23));
  EXPECT_EQ(Kept(), 0x123456u);
}

}  // namespace
