// What the engine needs of the game host that runs the native modes, and
// what the engine gives it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct ZEngineState;
class ZLayerBaseInterface;
class ZBgmChannelInterface;
class ZVoiceChannelInterface;
class ZSeManagerInterface;
class ZEngineInput;
class ZFrameRateManager;
class ZVariableManager;
class CDIBDraw;
class ZGameConfig;

// The engine's components the host drives; all outlive the host. The
// screen may be null (nothing is drawn).
struct ZGameHostServices {
  ZEngineState* app = nullptr;
  ZLayerBaseInterface* layers = nullptr;
  ZBgmChannelInterface* bgm = nullptr;
  ZVoiceChannelInterface* voice = nullptr;
  ZSeManagerInterface* se = nullptr;
  ZEngineInput* input = nullptr;
  ZFrameRateManager* frameRate = nullptr;
  ZVariableManager* vars = nullptr;
  // The user settings: the options screen sets the volumes.
  ZGameConfig* config = nullptr;
  std::function<void(const std::string&)> setCaption;
  CDIBDraw* screen = nullptr;
  // The writable data folder, ending in '/'; empty when none is writable.
  std::string dataFolder;
};

class ZGameHostInterface {
 public:
  virtual ~ZGameHostInterface() = default;
  // Mode 0, empty parameter, idle state, normal frame period.
  virtual void ResetNativeMode() = 0;
  // Once per drawn frame while the engine's SystemMode is above 0; a mode
  // that ends stores its result and sets SystemMode to 0.
  virtual void NativeModeStep() = 0;
  // Repeatable runs: the engine's random generator restarts from seed.
  virtual void SetRandomSeed(std::uint32_t seed) = 0;
  // Matches of modes 100 to 130 play themselves and end after hands hands
  // (0: only at the match end); negative: off.
  virtual void SetAutoPlayHands(int hands) = 0;
};
