// Objects called once per pass of the message pump (the faders).
#pragma once

class CIdleTask {
 public:
  CIdleTask() = default;
  virtual ~CIdleTask();
  CIdleTask(const CIdleTask&) = delete;
  CIdleTask& operator=(const CIdleTask&) = delete;

  virtual void OnIdle() = 0;
  // Enters the list unless listed; 0.
  int Start();
  // Marks it stopped; the next pass drops it from the list. 0.
  int Stop();
  bool IsRunning() const { return !m_Stopped; }

 private:
  bool m_Stopped = true;
};

// Calls every running task in list order and drops the stopped ones. Tasks
// may start, stop or delete tasks (themselves too) while they run.
void RunIdleTasks();
// Listed tasks, stopped ones not yet dropped included.
int GetIdleTaskCount();
