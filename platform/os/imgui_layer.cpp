#include "platform/os/imgui_layer.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <unistd.h>

#include <vector>

#include "platform/os/font_face.h"
#include "platform/sj.h"

namespace {

constexpr float kFontPixels = 16.0f;

// Keeps the caller's context current outside our calls: several windows
// each own a context.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* context) : m_Saved(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(m_Saved); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* m_Saved;
};

// Every character CP932 holds, as ImGui glyph ranges (pairs, then 0): the
// engine's texts are CP932, so each of their characters gets a glyph.
// ImGui keeps the pointer for the atlas's life, hence one static copy.
const ImWchar* Cp932GlyphRanges() {
  static const std::vector<ImWchar> ranges = [] {
    std::vector<ImWchar> r{0x20, 0x7E};
    for (const zvn::sj::Pair& p : zvn::sj::kTable) {
      if (p.code < 0x20 || p.code > 0xFFFF) continue;
      const auto code = static_cast<ImWchar>(p.code);
      if (code <= r.back() + 1) {
        if (code > r.back()) r.back() = code;
      } else {
        r.push_back(code);
        r.push_back(code);
      }
    }
    r.push_back(0);
    return r;
  }();
  return ranges.data();
}

}  // namespace

bool AddEngineFont(ImFontAtlas& atlas) {
  const std::string path = zvn::ResolveFontFace("ＭＳ ゴシック"_sj).path;
  if (!path.empty() && access(path.c_str(), R_OK) == 0 &&
      atlas.AddFontFromFileTTF(path.c_str(), kFontPixels, nullptr, Cp932GlyphRanges())) {
    return true;
  }
  atlas.AddFontDefault();
  return false;
}

ZImGuiLayer::ZImGuiLayer(SDL_Window* window, SDL_Renderer* renderer) {
  ImGuiContext* saved = ImGui::GetCurrentContext();
  m_Context = ImGui::CreateContext();
  ImGui::SetCurrentContext(m_Context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  // The cursor's visibility is the engine's (auto-hide, the script's commands).
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui::StyleColorsDark();
  AddEngineFont(*io.Fonts);
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
  ImGui::SetCurrentContext(saved);
}

ZImGuiLayer::~ZImGuiLayer() {
  ImGuiContext* saved = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(m_Context);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(m_Context);
  ImGui::SetCurrentContext(saved == m_Context ? nullptr : saved);
}

bool ZImGuiLayer::ProcessEvent(const SDL_Event& event) {
  ContextScope scope(m_Context);
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ZImGuiLayer::Frame(const std::function<void()>& draw) {
  ContextScope scope(m_Context);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  draw();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

int GetMenuStripHeight() {
  ImGuiStyle style;
  return static_cast<int>(kFontPixels + 2.0f * style.FramePadding.y);
}
