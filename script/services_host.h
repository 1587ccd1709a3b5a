// What the engine needs of the game host that runs the native modes.
#pragma once

class ZGameHostInterface {
 public:
  virtual ~ZGameHostInterface() = default;
  // Mode 0, empty parameter, idle state, normal frame period.
  virtual void ResetNativeMode() = 0;
  // Once per drawn frame while the engine's SystemMode is above 0; a mode
  // that ends stores its result and sets SystemMode to 0.
  virtual void NativeModeStep() = 0;
};
