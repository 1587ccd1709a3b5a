#include "platform/os/idle_task.h"

#include <algorithm>
#include <vector>

namespace {

// Main thread only. A null entry is a task deleted during a pass.
std::vector<CIdleTask*> g_Tasks;
int g_Depth = 0;

}  // namespace

CIdleTask::~CIdleTask() {
  m_Stopped = true;
  if (g_Depth > 0) {
    std::replace(g_Tasks.begin(), g_Tasks.end(), static_cast<CIdleTask*>(this), static_cast<CIdleTask*>(nullptr));
  } else {
    g_Tasks.erase(std::remove(g_Tasks.begin(), g_Tasks.end(), this), g_Tasks.end());
  }
}

int CIdleTask::Start() {
  if (std::find(g_Tasks.begin(), g_Tasks.end(), this) == g_Tasks.end()) g_Tasks.push_back(this);
  m_Stopped = false;
  return 0;
}

int CIdleTask::Stop() {
  m_Stopped = true;
  return 0;
}

void RunIdleTasks() {
  ++g_Depth;
  // By index over entries that are only nulled during the pass; tasks
  // started meanwhile are appended and run in this pass.
  for (std::size_t i = 0; i < g_Tasks.size(); ++i) {
    CIdleTask* task = g_Tasks[i];
    if (task && task->IsRunning()) task->OnIdle();
  }
  --g_Depth;
  if (g_Depth == 0) {
    g_Tasks.erase(std::remove_if(g_Tasks.begin(), g_Tasks.end(), [](CIdleTask* t) { return !t || !t->IsRunning(); }),
                  g_Tasks.end());
  }
}

int GetIdleTaskCount() {
  return static_cast<int>(std::count_if(g_Tasks.begin(), g_Tasks.end(), [](CIdleTask* t) { return t != nullptr; }));
}
