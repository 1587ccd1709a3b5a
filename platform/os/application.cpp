#include "platform/os/application.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/error_logger.h"
#include "platform/os/debug_window.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"

namespace {

struct Entry {
  CApplication* app = nullptr;
  ZPresentSource* screen = nullptr;
  CAppMainBase* main = nullptr;
  std::thread::id thread;  // default: none
};

std::recursive_mutex g_Lock;
std::vector<Entry> g_Entries;
int g_AppCount = 0;
CApplication* g_MainApp = nullptr;

Entry* ThreadEntry() {
  auto me = std::this_thread::get_id();
  for (Entry& e : g_Entries) {
    if (e.thread == me) return &e;
  }
  return nullptr;
}

void LogNoRoom() { ErrorLogger().Out("%s", "CAppManager::Addするのに空きが無い"_sj); }

}  // namespace

void CAppManager::Add(CApplication* app) {
  std::lock_guard lock(g_Lock);
  for (Entry& e : g_Entries) {
    if (e.app != app) continue;
    if (e.thread != std::thread::id()) {
      LogNoRoom();
    } else {
      e.thread = std::this_thread::get_id();
    }
    return;
  }
  g_Entries.push_back({app, nullptr, nullptr, std::this_thread::get_id()});
}

void CAppManager::Remove(CApplication* app) {
  std::lock_guard lock(g_Lock);
  g_Entries.erase(std::remove_if(g_Entries.begin(), g_Entries.end(), [app](const Entry& e) { return e.app == app; }),
                  g_Entries.end());
}

void CAppManager::AddScreen(ZPresentSource* screen) {
  std::lock_guard lock(g_Lock);
  if (Entry* e = ThreadEntry()) {
    e->screen = screen;
  } else {
    LogNoRoom();
  }
}

void CAppManager::RemoveScreen(ZPresentSource* screen) {
  std::lock_guard lock(g_Lock);
  Entry* e = ThreadEntry();
  if (e && e->screen == screen) e->screen = nullptr;
}

void CAppManager::AddMainObject(CAppMainBase* obj) {
  std::lock_guard lock(g_Lock);
  if (Entry* e = ThreadEntry()) e->main = obj;
}

void CAppManager::RemoveMainObject(CAppMainBase* obj) {
  std::lock_guard lock(g_Lock);
  for (Entry& e : g_Entries) {
    if (e.main == obj) e.main = nullptr;
  }
}

CApplication* CAppManager::GetApp() {
  std::lock_guard lock(g_Lock);
  Entry* e = ThreadEntry();
  return e ? e->app : nullptr;
}

ZPresentSource* CAppManager::GetScreen() {
  std::lock_guard lock(g_Lock);
  Entry* e = ThreadEntry();
  return e ? e->screen : nullptr;
}

CAppMainBase* CAppManager::GetMainObject() {
  std::lock_guard lock(g_Lock);
  Entry* e = ThreadEntry();
  return e ? e->main : nullptr;
}

void CAppManager::IncAppCount() {
  std::lock_guard lock(g_Lock);
  ++g_AppCount;
}

void CAppManager::DecAppCount() {
  std::lock_guard lock(g_Lock);
  --g_AppCount;
}

int CAppManager::GetAppCount() {
  std::lock_guard lock(g_Lock);
  return g_AppCount;
}

CApplication* CAppManager::GetMainApp() {
  std::lock_guard lock(g_Lock);
  return g_MainApp;
}

CApplication* CAppManager::ClaimMainApp(CApplication* app) {
  std::lock_guard lock(g_Lock);
  if (!g_MainApp) g_MainApp = app;
  return g_MainApp;
}

void CAppManager::ForgetMainApp(CApplication* app) {
  std::lock_guard lock(g_Lock);
  if (g_MainApp == app) g_MainApp = nullptr;
}

void CAppManager::StopAll() {
  CApplication* main = nullptr;
  {
    std::lock_guard lock(g_Lock);
    main = g_MainApp;
    for (Entry& e : g_Entries) {
      if (e.app) e.app->InvalidateThread();
    }
  }
  // Every other application's body leaves the registry as it ends.
  for (;;) {
    bool othersRun = false;
    {
      std::lock_guard lock(g_Lock);
      for (const Entry& e : g_Entries) othersRun = othersRun || (e.app && e.app != main);
    }
    if (!othersRun) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  DeleteDebugWindow();
}

void AddMessageHook(CWindowHookBase* hook) {
  if (CApplication* app = CAppManager::GetApp()) app->GetWindow().GetHooks().Add(hook);
}

void RemoveMessageHook(CWindowHookBase* hook) {
  if (CApplication* app = CAppManager::GetApp()) app->GetWindow().GetHooks().Remove(hook);
}

ZWindowHandle GetAppWindowHandle() {
  CApplication* app = CAppManager::GetApp();
  return app ? app->GetWindow().GetHandle() : nullptr;
}

CAppMainBase::CAppMainBase() { CAppManager::AddMainObject(this); }
CAppMainBase::~CAppMainBase() { CAppManager::RemoveMainObject(this); }

CApplication::CApplication() { CAppManager::IncAppCount(); }

CApplication::~CApplication() {
  StopThread();
  CAppManager::DecAppCount();
  // A destroyed application cannot stay the main one.
  CAppManager::ForgetMainApp(this);
}

int CApplication::Run() {
  if (CAppManager::ClaimMainApp(this) == this) return RunInCurrentThread();
  m_StartResult.store(-1);
  if (StartThread() != 0) return 1;
  while (!m_Running.load() && m_StartResult.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}

int CApplication::EndEarly() {
  m_StartResult.store(1);
  return 1;
}

int CApplication::ThreadProc() {
  if (OnInit() != 0) return EndEarly();
  CWindowCreateInfo options;
  if (OnPreCreate(options) != 0) return EndEarly();
  if (m_Window.Create(options) != 0) return EndEarly();
  if (OnCreate() != 0) return EndEarly();
  CAppManager::Add(this);
  AddMessageHook(this);
  m_Running.store(true);
  m_StartResult.store(0);
  MainThread();
  m_Running.store(false);
  OnExit();
  m_Window.SendMessage(WM_DESTROY, 0, 0);
  RemoveMessageHook(this);
  CAppManager::Remove(this);
  FinishThread();
  return 0;
}

int CApplication::MainThread() {
  while (PumpMessage()) WaitSignal(20);
  return 0;
}

bool CApplication::PumpMessage() {
  WindowBackend().PumpEvents(0);
  ZWindowMessage m;
  if (m_BlockingPump) {
    if (m_Window.GetMessage(m) > 0) m_Window.DispatchMessage(m);
  } else {
    while (m_Window.PeekMessage(m)) m_Window.DispatchMessage(m);
  }
  RunIdleTasks();
  while (m_PauseWhenMinimized && m_Window.IsMinimized() && IsThreadValid()) {
    if (m_Window.GetMessage(m) <= 0) break;
    m_Window.DispatchMessage(m);
  }
  return IsThreadValid();
}

void CApplication::FinishThread() {
  if (CAppManager::GetMainApp() == this) CAppManager::StopAll();
  SetThreadValid(false);
}

void CApplication::InvalidateThread() {
  if (m_BlockingPump) m_Window.PostMessage(WM_CLOSE, 0, 0);
  CThreadBase::InvalidateThread();
}

LRESULT CApplication::OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    if (CAppManager::GetMainApp() == this) m_Window.PostQuitMessage(0);
    return 0;
  }
  if (message == WM_CLOSE) {
    if (m_ForcedClose.load() || OnPreClose() == 0) InvalidateThread();
    return 1;
  }
  return 0;
}

void CApplication::Close() {
  m_ForcedClose.store(true);
  m_Window.SendMessage(WM_CLOSE, 0, 0);
}
