#include "platform/os/debug_window.h"

#include <imgui.h>

#include <climits>
#include <cstdarg>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/os/application.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

// Room for the debug window's own caption bar.
constexpr int kCaptionRoom = 27;
constexpr int kLineLimit = 511;

std::unique_ptr<CDebugListWindow> g_Window;

class DebugWindowSink : public ZReportSink {
 public:
  bool Exists() const override { return g_Window != nullptr; }
  void Open() override { OpenDebugWindow(); }
  void Out(const std::string& line) override {
    if (g_Window) g_Window->Out(line);
  }
};

DebugWindowSink g_Sink;

}  // namespace

ZDebugWindowPlace PlaceDebugWindow(bool hasMain, int mainClientWidth, int mainClientHeight, int mainLeft, int mainTop,
                                   int mainBottom, int workHeight) {
  if (!hasMain) return {INT_MAX, INT_MAX, 480, 240};
  int b = mainClientWidth, h = mainClientHeight;
  ZDebugWindowPlace place{INT_MAX, INT_MAX, 2 * b / 3, h / 2};
  int above = mainTop, below = workHeight - mainBottom;
  if (above > below) {
    if (above > 100) {
      place.width = b - 2;
      place.height = std::min(h / 2, above - kCaptionRoom);
      place.x = mainLeft;
      place.y = above - place.height - kCaptionRoom;
    }
  } else if (below - kCaptionRoom > 100) {
    place.width = b - 2;
    place.height = std::min(h / 2, below - kCaptionRoom);
    place.x = mainLeft;
    place.y = mainBottom;
  }
  return place;
}

CDebugListWindow::~CDebugListWindow() {
  Stop();
  if (m_Native) m_Native->RemoveOverlay(this);
}

bool CDebugListWindow::Create() {
  int workW = 0, workH = 0;
  GetWorkAreaSize(workW, workH);
  CApplication* main = CAppManager::GetMainApp();
  ZNativeWindow* mainNative = main ? main->GetWindow().GetHandle() : nullptr;
  ZDebugWindowPlace place{INT_MAX, INT_MAX, 480, 240};
  if (mainNative) {
    int left = 0, top = 0, w = 0, h = 0;
    mainNative->GetPosition(left, top);
    mainNative->GetSize(w, h);
    const CWindowCreateInfo& info = main->GetWindow().GetCreateInfo();
    place = PlaceDebugWindow(true, info.width, info.height, left, top, top + h, workH);
  } else {
    place = PlaceDebugWindow(false, 0, 0, 0, 0, 0, workH);
  }
  ZNativeWindowParams params;
  params.captionUtf8 = zvn::Cp932ToUtf8("ZVNシステム デバッグ・ウィンドウ"_sj);
  params.width = std::max(place.width, 1);
  params.height = std::max(place.height, 1);
  params.x = place.x == INT_MAX ? (workW - params.width) / 2 : place.x;
  params.y = place.y == INT_MAX ? (workH - params.height) / 2 : place.y;
  params.resizable = true;
  m_Native = WindowBackend().CreateNativeWindow(params, this);
  if (!m_Native) return false;
  m_Native->SetPosition(params.x, params.y);
  m_Native->AddOverlay(this);
  m_Native->Show(true);
  Start();
  return true;
}

void CDebugListWindow::Printf(const char* format, ...) {
  if (!m_Native) return;
  char buf[kLineLimit + 1];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  std::string line = buf;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  Out(line);
}

void CDebugListWindow::Out(const std::string& line) {
  if (!m_Native) return;
  m_Lines.push_back(line);
  m_Shown.push_back(zvn::Cp932ToUtf8(line));
  m_ScrollToEnd = true;
}

void CDebugListWindow::OnNativeMessage(const ZWindowMessage& message) {
  if (message.message != WM_CLOSE || m_Closed) return;
  m_Closed = true;
  Stop();
  if (m_Native) m_Native->Show(false);
}

void CDebugListWindow::Draw() {
  if (IsRunning()) m_Native->Present(nullptr, ZViewMapping());
}

void CDebugListWindow::DrawOverlay() {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_AlwaysVerticalScrollbar;
  ImGui::SetNextWindowContentSize(ImVec2(6400.0f, 0.0f));  // long lines scroll sideways
  if (ImGui::Begin("##zvn_debug_list", nullptr, flags)) {
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(m_Shown.size()));
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        bool last = i + 1 == static_cast<int>(m_Shown.size());
        ImGui::Selectable(m_Shown[static_cast<std::size_t>(i)].c_str(), last);
      }
    }
    if (m_ScrollToEnd) {
      ImGui::SetScrollHereY(1.0f);
      m_ScrollToEnd = false;
    }
  }
  ImGui::End();
}

void OpenDebugWindow() {
  if (IsFullScreen() || g_Window) return;
  auto window = std::make_unique<CDebugListWindow>();
  // A window that cannot open leaves later lines to stderr alone.
  if (!window->Create()) return;
  g_Window = std::move(window);
}

bool IsDebugWindowClosed() { return g_Window && !g_Window->IsRunning(); }

void DeleteDebugWindow() { g_Window.reset(); }

CDebugListWindow* GetDebugWindow() { return g_Window.get(); }

void InstallDebugWindowReporter() { SetReportSink(&g_Sink); }
