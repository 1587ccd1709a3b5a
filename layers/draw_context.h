// What every cell control draws with: the current drawing target, the
// screen's dirty-rectangle grid, the game screen size and the time of the
// last frame. The engine sets them at start-up and at every frame; the
// layer manager redirects the target to a work plane while filters run.
#pragma once

class CDIBPlane;
class ZDirtyRectGrid;
class ZEngineInput;
struct ZEngineState;

namespace zvn {

// nullptr: controls draw nothing.
CDIBPlane* GetDrawTarget();
void SetDrawTarget(CDIBPlane* target);

// nullptr: nothing is marked and controls draw nothing.
ZDirtyRectGrid* GetDirtyGrid();
void SetDirtyGrid(ZDirtyRectGrid* grid);

// 640 x 480 until the game definition sets another size.
int GetScreenWidth();
int GetScreenHeight();
void SetScreenSize(int width, int height);

// Milliseconds the last frame took, by which every timed step of the
// layers advances; the engine step sets it before the layers update.
// 20 (one frame at 50 frames per second) until it is first set.
int GetFrameTime();
void SetFrameTime(int ms);

// The frame's input, set by the engine from start-up to shutdown;
// nullptr: no input (a page only waits).
ZEngineInput* GetFrameInput();
void SetFrameInput(ZEngineInput* input);

// Where a button page stores the number chosen (its last selection), set
// by the engine from start-up to shutdown; nullptr: the choice is kept by
// the page only.
ZEngineState* GetEngineState();
void SetEngineState(ZEngineState* state);

}  // namespace zvn
