#include "layers/draw_context.h"

#include "script/services_sound.h"

namespace zvn {
namespace {
CDIBPlane* g_DrawTarget = nullptr;
ZDirtyRectGrid* g_DirtyGrid = nullptr;
int g_ScreenWidth = 640;
int g_ScreenHeight = 480;
int g_FrameTime = 20;
ZEngineInput* g_FrameInput = nullptr;
ZEngineState* g_EngineState = nullptr;
ZTextHost* g_TextHost = nullptr;

// Reports failure to load or play and is never playing or waiting, so code that polls for the end
// of a voice goes on at once.
class ZSilentVoice : public ZVoiceChannelInterface {
 public:
  void Update() override {}
  bool Load(const std::string&) override { return false; }
  bool Play(bool) override { return false; }
  void Stop() override {}
  void FadeOut(int) override {}
  bool IsPlay() override { return false; }
  void SetWait(int) override {}
  void WaitEnd(int) override {}
  bool IsWaiting() override { return false; }
  void SetEnabled(bool) override {}
  bool IsEnabled() const override { return false; }
  void SetFadeSpeed(int) override {}
  int GetFadeSpeed() const override { return 0; }
};

// Drops every request, so callers need no null check before playing an effect.
class ZSilentEffects : public ZSeManagerInterface {
 public:
  void Update() override {}
  void SetFile(const std::string&) override {}
  void Play(int) override {}
  void PlayLoop(int) override {}
  void Stop(int) override {}
  void FadeOut(int, int) override {}
  void StopAll() override {}
  void SetEnabled(bool) override {}
  bool IsEnabled() const override { return false; }
};
}  // namespace

CDIBPlane* GetDrawTarget() { return g_DrawTarget; }
void SetDrawTarget(CDIBPlane* target) { g_DrawTarget = target; }
ZDirtyRectGrid* GetDirtyGrid() { return g_DirtyGrid; }
void SetDirtyGrid(ZDirtyRectGrid* grid) { g_DirtyGrid = grid; }
int GetScreenWidth() { return g_ScreenWidth; }
int GetScreenHeight() { return g_ScreenHeight; }
void SetScreenSize(int width, int height) {
  g_ScreenWidth = width;
  g_ScreenHeight = height;
}

int GetFrameTime() { return g_FrameTime; }
void SetFrameTime(int ms) { g_FrameTime = ms; }
ZEngineInput* GetFrameInput() { return g_FrameInput; }
void SetFrameInput(ZEngineInput* input) { g_FrameInput = input; }
ZEngineState* GetEngineState() { return g_EngineState; }
void SetEngineState(ZEngineState* state) { g_EngineState = state; }
ZTextHost& GetTextHost() {
  // Built on the first call and kept; SetTextHost(nullptr) brings it back into use.
  static ZTextHost fallback;
  return g_TextHost != nullptr ? *g_TextHost : fallback;
}
void SetTextHost(ZTextHost* host) { g_TextHost = host; }

}  // namespace zvn

ZVoiceChannelInterface& ZTextHost::Voice() {
  // One voice is shared by every host that does not override this, which works because it holds no
  // state.
  static zvn::ZSilentVoice voice;
  return voice;
}

ZSeManagerInterface& ZTextHost::SoundEffects() {
  static zvn::ZSilentEffects effects;
  return effects;
}

std::tm ZTextHost::GetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own structure instead of the C library's shared one.
  localtime_r(&now, &local);
  return local;
}
