#include "layers/draw_context.h"

namespace zvn {
namespace {
CDIBPlane* g_DrawTarget = nullptr;
ZDirtyRectGrid* g_DirtyGrid = nullptr;
int g_ScreenWidth = 640;
int g_ScreenHeight = 480;
int g_FrameTime = 20;
ZEngineInput* g_FrameInput = nullptr;
ZEngineState* g_EngineState = nullptr;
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

}  // namespace zvn
