/*
 * Runs applications against a fake window backend and checks their life cycle, threads, registry,
 * message boxes and input method. Run keeps the main application's thread until its loop ends, so
 * a test acts from inside: a PassTask is started first and its step posts or closes on a chosen
 * pass. TestApp notes each hook it passes through, and the test compares that log once Run is
 * back. The registry, the message box responder and the full-screen flag outlive a single test, so
 * tests that set them also undo it.
 */
#include "platform/os/application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fake_window_backend.h"
#include "platform/os/idle_task.h"
#include "platform/os/ime.h"
#include "platform/os/message_box.h"
#include "platform/sj.h"
#include "testing/recording_logger.h"

namespace {

// The hooks run in the order init, precreate, create, main, exit. A result other than 0 from
// OnInit ends the run there. The body runs before the inherited main loop, so messages it leaves
// in the queue are read by that loop.
class TestApp : public CApplication {
 public:
  int OnInit() override {
    log.push_back("init");
    thread = std::this_thread::get_id();
    return initResult;
  }
  int OnPreCreate(CWindowCreateInfo& options) override {
    log.push_back("precreate");
    options.width = 320;
    options.height = 240;
    options.caption = "test";
    if (blocking) SetBlockingPump(true);
    return 0;
  }
  int OnCreate() override {
    log.push_back("create");
    return 0;
  }
  int MainThread() override {
    log.push_back("main");
    // Checked here because the registry answers for the calling thread, and outside the main body
    // it may hold nothing.
    sawApp = CAppManager::GetApp() == this && GetAppWindowHandle() == m_Window.GetHandle();
    if (body) body(*this);
    return CApplication::MainThread();
  }
  int OnExit() override {
    log.push_back("exit");
    return 0;
  }
  int OnPreClose() override {
    ++closeAsks;
    // Anything but 0 refuses the close. With vetoes at 1 the first question gives 1 and the second
    // gives 0.
    return vetoes-- > 0 ? 1 : 0;
  }

  std::vector<std::string> log;
  std::thread::id thread;
  int initResult = 0;
  bool blocking = false;
  std::atomic<bool> sawApp{false};
  int closeAsks = 0;
  int vetoes = 0;
  std::function<void(TestApp&)> body;
};

// Runs a step on the n-th pass of the pump.
class PassTask : public CIdleTask {
 public:
  void OnIdle() override {
    // Counted before the step runs, so the first pass is number 1.
    ++passes;
    if (step) step(passes);
  }
  int passes = 0;
  std::function<void(int)> step;
};

class ApplicationTest : public ::testing::Test {
 protected:
  // As a fixture member it is made before the test body and destroyed after it, so it outlives the
  // applications and their windows.
  FakeWindowBackend m_Backend;
};

TEST_F(ApplicationTest, MainApplicationRunsItsBodyOnTheCallingThread) {
  TestApp app;
  PassTask closer;
  closer.step = [&](int pass) {
    if (pass == 3) app.GetWindow().PostMessage(WM_CLOSE, 0, 0);
  };
  closer.Start();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.thread, std::this_thread::get_id());
  EXPECT_EQ(app.log, (std::vector<std::string>{"init", "precreate", "create", "main", "exit"}));
  EXPECT_TRUE(app.sawApp);
  EXPECT_EQ(closer.passes, 4);  // the close posted in pass 3 is read in pass 4, whose idle tasks still run
  EXPECT_EQ(CAppManager::GetMainApp(), &app);
  // After the body: out of the registry, the window hidden by WM_DESTROY.
  EXPECT_EQ(CAppManager::GetApp(), nullptr);
  EXPECT_FALSE(m_Backend.last->shown);
  ZWindowMessage quit;
  EXPECT_EQ(app.GetWindow().GetMessage(quit), 0);  // the main application posted the quit message

  app.log.clear();
  // The step acts only when the count equals 3. Left at 4, it would never match again and the
  // second Run would not return.
  closer.passes = 0;
  EXPECT_EQ(app.Run(), 0);  // the main application runs again on this thread
  EXPECT_EQ(app.thread, std::this_thread::get_id());
  EXPECT_EQ(app.log.size(), 5u);
}

TEST_F(ApplicationTest, PreCloseVetoKeepsTheApplicationRunning) {
  TestApp app;
  app.vetoes = 1;
  PassTask closer;
  bool openAfterVeto = false;
  closer.step = [&](int pass) {
    if (pass == 1) app.GetWindow().PostMessage(WM_CLOSE, 0, 0);
    // The close posted in pass 1 is read at the start of pass 2, so the veto has already been
    // given when the window is looked at here.
    if (pass == 2) {
      openAfterVeto = app.IsThreadValid() && app.GetWindow().GetHandle() && m_Backend.last->shown;
      app.GetWindow().PostMessage(WM_CLOSE, 0, 0);
    }
  };
  closer.Start();
  app.Run();
  EXPECT_TRUE(openAfterVeto);
  EXPECT_EQ(app.closeAsks, 2);
}

TEST_F(ApplicationTest, CloseDoesNotAsk) {
  TestApp app;
  app.vetoes = 100;
  PassTask closer;
  // Close ends the loop in the same pass and bypasses OnPreClose, so a hundred vetoes are of no
  // use. A posted WM_CLOSE would need a further pass and would ask.
  closer.step = [&](int) { app.Close(); };
  closer.Start();
  app.Run();
  EXPECT_EQ(app.closeAsks, 0);
  EXPECT_EQ(closer.passes, 1);
}

TEST_F(ApplicationTest, FailingStepEndsTheBodyBeforeTheMainLoop) {
  TestApp app;
  app.initResult = 1;
  app.Run();
  EXPECT_EQ(app.log, (std::vector<std::string>{"init"}));
  EXPECT_EQ(m_Backend.creations, 0);

  TestApp noWindow;
  // The window is made between OnPreCreate and OnCreate, so a failure there leaves two entries.
  // OnExit does not run either, as the main body was never reached.
  m_Backend.failCreate = true;
  noWindow.Run();
  EXPECT_EQ(noWindow.log, (std::vector<std::string>{"init", "precreate"}));
}

TEST_F(ApplicationTest, SecondaryApplicationGetsItsOwnThreadAndStops) {
  TestApp main;
  TestApp second;
  second.blocking = true;
  std::atomic<bool> secondSawItself{false};
  second.body = [&](TestApp& self) { secondSawItself = CAppManager::GetApp() == &self; };
  PassTask step;
  int runResult = -1;
  // Runs on the main application's thread, in the middle of its pump. For a second application Run
  // only starts a thread and comes back, so the close for the first one can be posted right away.
  step.step = [&](int pass) {
    if (pass != 1) return;
    runResult = second.Run();
    main.GetWindow().PostMessage(WM_CLOSE, 0, 0);
  };
  step.Start();
  main.Run();
  EXPECT_EQ(runResult, 0);
  EXPECT_NE(second.thread, std::this_thread::get_id());
  EXPECT_TRUE(secondSawItself);
  // The main application's end stopped the other one and waited for it.
  EXPECT_FALSE(second.IsRunning());
  EXPECT_EQ(second.log.back(), "exit");
}

TEST_F(ApplicationTest, SecondaryWhoseWindowFailsDoesNotHangRun) {
  TestApp main;
  TestApp second;
  PassTask step;
  int runResult = -1, startResult = 0;
  step.step = [&](int pass) {
    if (pass != 1) return;
    // Set only now, when the main window already exists, so that just the second application
    // fails.
    m_Backend.failCreate = true;
    runResult = second.Run();
    startResult = second.GetStartResult();
    main.Close();
  };
  step.Start();
  main.Run();
  // Run reports that the thread was started; the failed window shows up in the start result. The
  // variables began at -1 and 0, so neither value can be left over.
  EXPECT_EQ(runResult, 0);
  EXPECT_EQ(startResult, 1);
  EXPECT_FALSE(second.IsRunning());
}

class SelfStopper : public CThreadBase {
 public:
  int ThreadProc() override {
    // Called in its own body, StopThread would wait for itself forever. It signals the event,
    // answers 2 and leaves the waiting to another thread.
    result = StopThread();
    // A timeout of 0 only looks at the event, which exists while the body runs.
    signalWithEvent = WaitSignal(0);
    return 0;
  }
  std::atomic<int> result{-5};
  std::atomic<int> signalWithEvent{-5};
};

TEST(ThreadBaseTest, StopThreadOnItsOwnThreadDoesNotWait) {
  SelfStopper t;
  EXPECT_EQ(t.StopThread(), 0);  // no thread yet
  EXPECT_EQ(t.WaitSignal(0), -1);  // no event outside a body
  ASSERT_EQ(t.StartThread(), 0);
  // This call comes from outside and waits for the body to end, so both results are final below.
  EXPECT_EQ(t.StopThread(), 0);
  EXPECT_EQ(t.result, 2);
  EXPECT_EQ(t.signalWithEvent, 1);  // StopThread signalled the event
  EXPECT_FALSE(t.IsThreadStarted());
  EXPECT_FALSE(t.IsThreadValid());
}

TEST_F(ApplicationTest, RegistryRefusesASecondThreadForOneApplication) {
  zvn::testing::ScopedRecordingLogger logger;
  TestApp app;
  CAppManager::AddScreen(nullptr);  // no application on this thread
  ASSERT_EQ(logger.messages.size(), 1u);
  EXPECT_EQ(logger.messages[0], "CAppManager::Addするのに空きが無い"_sj);
  // The first Add succeeds silently. The second finds the application already registered and only
  // logs, so one Remove is enough to empty the entry.
  CAppManager::Add(&app);
  CAppManager::Add(&app);
  EXPECT_EQ(logger.messages.size(), 2u);
  EXPECT_EQ(CAppManager::GetApp(), &app);
  CAppManager::Remove(&app);
  EXPECT_EQ(CAppManager::GetApp(), nullptr);
}

class FakeScreen : public ZPresentSource {
 public:
  ZPixelView GetPresentPixels() override { return {}; }
};

class FakeMain : public CAppMainBase {
 public:
  int MainRoutine() override { return 0; }
};

TEST_F(ApplicationTest, ScreenAndMainObjectBelongToTheirThread) {
  TestApp app;
  CAppManager::Add(&app);
  FakeScreen screen;
  CAppManager::AddScreen(&screen);
  std::atomic<bool> otherSeesNone{false};
  {
    // The object registers itself on construction and leaves on destruction, so the inner block
    // sets how long it can be found.
    FakeMain mainObject;
    EXPECT_EQ(CAppManager::GetMainObject(), &mainObject);
    // This thread has no registered application, so it must see neither the screen nor the main
    // object of the other thread.
    std::thread other([&] { otherSeesNone = CAppManager::GetScreen() == nullptr && !CAppManager::GetMainObject(); });
    other.join();
  }
  EXPECT_TRUE(otherSeesNone);
  EXPECT_EQ(CAppManager::GetScreen(), &screen);
  EXPECT_EQ(CAppManager::GetMainObject(), nullptr);
  CAppManager::RemoveScreen(&screen);
  EXPECT_EQ(CAppManager::GetScreen(), nullptr);
  CAppManager::Remove(&app);
}

TEST_F(ApplicationTest, LiveApplicationCount) {
  // Objects count from construction on, without Run or Add. The test compares with the earlier
  // count, since others may be alive.
  int before = CAppManager::GetAppCount();
  {
    TestApp a, b;
    EXPECT_EQ(CAppManager::GetAppCount(), before + 2);
  }
  EXPECT_EQ(CAppManager::GetAppCount(), before);
}

class ScriptedResponder : public ZMessageBoxResponder {
 public:
  // Installs itself for as long as it lives. The destructor clears the slot instead of restoring
  // an earlier responder, so use one at a time.
  explicit ScriptedResponder(int answer) : m_Answer(answer) { SetMessageBoxResponder(this); }
  ~ScriptedResponder() override { SetMessageBoxResponder(nullptr); }
  int Answer(const ZMessageBoxRequest& request) override {
    requests.push_back(request);
    // The cursor must be read here, while the box is open; afterwards it is hidden again. The null
    // check serves the call made without an application.
    cursorShownWhileOpen = CAppManager::GetApp() && CAppManager::GetApp()->GetWindow().IsCursorShown();
    return m_Answer;
  }
  std::vector<ZMessageBoxRequest> requests;
  bool cursorShownWhileOpen = false;

 private:
  int m_Answer;
};

TEST_F(ApplicationTest, MessageBoxShowsTheCursorWhileOpen) {
  TestApp app;
  CWindowCreateInfo o;
  o.width = 64;
  o.height = 64;
  ASSERT_EQ(app.GetWindow().Create(o), 0);
  // The box finds the window through the registry, so without this entry it could not show the
  // cursor.
  CAppManager::Add(&app);
  app.GetWindow().ShowCursor(false);
  ScriptedResponder responder(IDNO);
  EXPECT_EQ(ShowMessageBox("ZVN", "ゲームを終了しますか？"_sj, ZMessageBoxButtons::YesNo), IDNO);
  ASSERT_EQ(responder.requests.size(), 1u);
  EXPECT_EQ(responder.requests[0].text, "ゲームを終了しますか？"_sj);
  EXPECT_TRUE(responder.cursorShownWhileOpen);
  EXPECT_FALSE(app.GetWindow().IsCursorShown());
  CAppManager::Remove(&app);
  // Without an application the box still answers.
  EXPECT_EQ(ShowMessageBox("ZVN", "x"), IDNO);
}

TEST(MessageBoxTest, HeadlessBoxAnswersTheEscapeChoiceAndSaysSoOnStderr) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // On a real display the box would wait for somebody to press a button.
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs on the dummy driver";
  struct Case {
    ZMessageBoxButtons buttons;
    int answer;
  };
  for (Case c : {Case{ZMessageBoxButtons::Ok, IDOK}, Case{ZMessageBoxButtons::OkCancel, IDCANCEL},
                 Case{ZMessageBoxButtons::YesNo, IDNO}}) {
    ::testing::internal::CaptureStderr();
    // The title is given in CP932 and must reach stderr as UTF-8; the three cases expect the
    // choice that Escape would make.
    EXPECT_EQ(ShowMessageBox("\x88\xEA\x8E\x9E\x92\xE2\x8E\x7E", "text", c.buttons), c.answer);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "\xE4\xB8\x80\xE6\x99\x82\xE5\x81\x9C\xE6\xAD\xA2: text\n");  // 一時停止
  }
}

TEST_F(ApplicationTest, MinimisedApplicationWaitsForItsWindowToComeBack) {
  TestApp app;
  std::atomic<bool> restored{false};
  bool restoredWhenPassEnded = false, minimisedAfter = true;
  int idlePasses = -1;
  app.body = [&](TestApp& self) {
    self.SetPauseWhenMinimized(true);
    PassTask idle;
    idle.Start();
    self.GetWindow().PostMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    std::thread restorer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // Set before the message is posted, so a pump that returns because of the restore is sure to
      // find it true.
      restored = true;
      self.GetWindow().PostMessage(WM_SIZE, SIZE_RESTORED, 0);
    });
    // One call takes in the minimising, waits about 50 ms and returns after the restore. Idle
    // tasks run once in all that time, not over and over.
    self.PumpMessage();
    restoredWhenPassEnded = restored;
    idlePasses = idle.passes;
    minimisedAfter = self.GetWindow().IsMinimized();
    // A thread that is still joinable when its object is destroyed ends the program.
    restorer.join();
    // Closing while minimised ends the wait too.
    self.GetWindow().PostMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    // Read by the main loop after the body; if the wait ignored it, Run would never return.
    self.GetWindow().PostMessage(WM_CLOSE, 0, 0);
  };
  app.Run();
  EXPECT_TRUE(restoredWhenPassEnded);
  EXPECT_EQ(idlePasses, 1);
  EXPECT_FALSE(minimisedAfter);
}

TEST_F(ApplicationTest, InputMethodFollowsTheScreenMode) {
  TestApp app;
  CWindowCreateInfo o;
  o.width = 64;
  o.height = 64;
  ASSERT_EQ(app.GetWindow().Create(o), 0);
  CAppManager::Add(&app);
  FakeNativeWindow* n = m_Backend.last;
  SetFullScreenFlag(true);
  // The flag alone changes nothing; this call applies it to the window and the input method. Full
  // screen gives state 2 with text input off, windowed mode state 1 with it on. Ending on windowed
  // mode also leaves the flag cleared for later tests.
  app.GetWindow().UpdateScreenMode();
  EXPECT_EQ(GetImeState(), 2);
  EXPECT_FALSE(n->textInput);
  SetFullScreenFlag(false);
  app.GetWindow().UpdateScreenMode();
  EXPECT_EQ(GetImeState(), 1);
  EXPECT_TRUE(n->textInput);
  CAppManager::Remove(&app);
}

}  // namespace
