/*
 * Exercises a list of message hooks and the shared idle task list, above all when their members
 * change in the middle of a run. Hooks write their names to one log, so a single comparison checks
 * who was called and in which order. Idle tasks count their own calls. Their list is shared by the
 * whole program, so the tests compare its size with the value read at their start, not with fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os/idle_task.h"
#include "platform/os/window_hook.h"

namespace {

class RecordingHook : public CWindowHookBase {
 public:
  // The log is kept by reference and must outlive the hook. An answer of 0 means "not handled" and
  // lets the message go on.
  RecordingHook(std::string name, std::vector<std::string>& log, LRESULT answer = 0)
      : m_Name(std::move(name)), m_Log(log), m_Answer(answer) {}
  LRESULT OnMessage(ZWindowHandle, unsigned message, WPARAM, LPARAM) override {
    m_Log.push_back(m_Name);
    if (onMessage) onMessage(message);
    return m_Answer;
  }
  std::function<void(unsigned)> onMessage;

 private:
  std::string m_Name;
  std::vector<std::string>& m_Log;
  LRESULT m_Answer;
};

TEST(MessageHookListTest, HooksRunInOrderUntilOneHandles) {
  std::vector<std::string> log;
  // b answers 7, which ends the dispatch and becomes its result, so c leaves no entry in the log.
  RecordingHook a("a", log), b("b", log, 7), c("c", log);
  CMessageHookList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.Dispatch(nullptr, WM_PAINT, 0, 0), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(MessageHookListTest, RemoveTakesEveryOccurrence) {
  std::vector<std::string> log;
  RecordingHook a("a", log), b("b", log);
  CMessageHookList list;
  list.Add(&a);
  list.Add(&b);
  // A second Add of the same hook is kept and called again, while one Remove takes out both
  // entries and leaves a count of 1.
  list.Add(&a);
  list.Dispatch(nullptr, WM_PAINT, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
  list.Remove(&a);
  log.clear();
  list.Dispatch(nullptr, WM_PAINT, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_EQ(list.Count(), 1);
}

TEST(MessageHookListTest, HooksMayChangeTheListWhileAMessageRuns) {
  std::vector<std::string> log;
  CMessageHookList list;
  RecordingHook c("c", log), added("added", log);
  auto* b = new RecordingHook("b", log);
  RecordingHook a("a", log);
  // a deletes b (which must not be called any more) and adds a new hook,
  // which sees the rest of the message.
  a.onMessage = [&](unsigned) {
    // The second dispatch calls this again. With b already null it returns here, so added is not
    // listed twice.
    if (!b) return;
    list.Remove(b);
    delete b;
    b = nullptr;
    list.Add(&added);
  };
  // c removes itself.
  c.onMessage = [&](unsigned) { list.Remove(&c); };
  list.Add(&a);
  list.Add(b);
  list.Add(&c);
  list.Dispatch(nullptr, WM_PAINT, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "added"}));
  log.clear();
  list.Dispatch(nullptr, WM_PAINT, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "added"}));
}

class CountingTask : public CIdleTask {
 public:
  void OnIdle() override {
    ++calls;
    if (action) action(*this);
  }
  int calls = 0;
  std::function<void(CountingTask&)> action;
};

TEST(IdleTaskTest, StartedTwiceIsListedOnce) {
  int before = GetIdleTaskCount();
  CountingTask t;
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.Start(), 0);
  EXPECT_EQ(t.Start(), 0);
  EXPECT_EQ(GetIdleTaskCount(), before + 1);
  RunIdleTasks();
  EXPECT_EQ(t.calls, 1);
}

TEST(IdleTaskTest, TaskThatStopsItselfLeavesOnTheNextPass) {
  int before = GetIdleTaskCount();
  CountingTask t;
  t.action = [](CountingTask& self) { self.Stop(); };
  t.Start();
  RunIdleTasks();
  // The first pass calls the task, which stops itself. The second must not call it again, and the
  // count is compared only after that pass.
  RunIdleTasks();
  EXPECT_EQ(t.calls, 1);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(GetIdleTaskCount(), before);
}

TEST(IdleTaskTest, TasksMayDeleteAndStartTasksDuringAPass) {
  int before = GetIdleTaskCount();
  CountingTask first, late;
  auto* doomed = new CountingTask;
  first.action = [&](CountingTask&) {
    delete doomed;
    doomed = nullptr;
    late.Start();
  };
  first.Start();
  doomed->Start();
  RunIdleTasks();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(late.calls, 1);  // started during the pass, run in it
  // The two are first and late; doomed left the count when it was deleted, although nobody stopped
  // it.
  EXPECT_EQ(GetIdleTaskCount(), before + 2);
  first.Stop();
  late.Stop();
  RunIdleTasks();
  EXPECT_EQ(GetIdleTaskCount(), before);
}

}  // namespace
