// What every cell control draws with: the current drawing target, the
// screen's dirty-rectangle grid, the game screen size and the time of the
// last frame. The engine sets them at start-up and at every frame; the
// layer manager redirects the target to a work plane while filters run.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CDIBPlane;
class ZDirtyRectGrid;
class ZEngineInput;
class ZSeManagerInterface;
class ZVoiceChannelInterface;
struct ZEngineState;

// What a text window reads and changes of the engine beyond the frame's
// input: the typing speeds, the run-time flags and one-frame
// requests, the screen mode, the engine's voice and sound-effect channels,
// the layer manager's filters and its hiding of the system layers, and
// for the save/load screen the save slots, the latest slot and the wall
// clock. The defaults are those of an engine without a user: nothing is
// set, every request is dropped and no slot exists.
class ZTextHost {
 public:
  virtual ~ZTextHost() = default;
  virtual int GetFramePeriod() { return 20; }
  virtual int GetLetterInterval() { return 0; }
  virtual int GetAutoWaitPerLetter() { return 0; }
  virtual bool IsSkipRead() { return false; }
  virtual bool IsAutoMode() { return false; }
  virtual bool IsFastForward() { return false; }
  virtual void SetSkipStop(bool on) {}
  virtual bool IsBackLogEnabled() { return true; }
  virtual bool IsRewindRequested() { return false; }
  virtual bool IsNextMessageRequested() { return false; }
  virtual bool IsFullScreen() { return false; }
  virtual void RequestFullScreen(bool on) {}
  // The engine's system functions 11 to 14, 21, 24, 33, 34, 36, 37, 51
  // and 52; other numbers do nothing.
  virtual void RunSystemFunction(int number) {}
  // Never null.
  virtual ZVoiceChannelInterface& Voice();
  virtual ZSeManagerInterface& SoundEffects();
  virtual void StartFilters() {}
  virtual void EndFilters() {}
  virtual void SystemHide() {}
  // The file of a save slot; empty when there is nowhere to keep saves.
  virtual std::string SaveSlotFileName(int slot) { return {}; }
  // The save archive's SaveSlot and LoadSlot: false when nothing was
  // written or nothing changed.
  virtual bool SaveSlot(int slot, const std::vector<std::uint8_t>& header) { return false; }
  virtual bool LoadSlot(int slot) { return false; }
  // The slot saved last (the user setting): 0 not known, -1 none exists.
  virtual int GetSaveLatest() { return 0; }
  virtual void SetSaveLatest(int slot) {}
  // The local date and time of a save.
  virtual std::tm GetLocalTime();
};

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

// Set by the engine from start-up to shutdown; never null (a default host
// when none is set).
ZTextHost& GetTextHost();
void SetTextHost(ZTextHost* host);

}  // namespace zvn
