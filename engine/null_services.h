// Stand-ins for the BGM and voice channels, the text back log and the
// game host while those subsystems are not part of the
// program yet. Each says once, in the error log, that it is not there;
// none keeps state. The null game host ends every native mode one frame
// after it began, without a result.
#pragma once

#include <memory>
#include <string>

#include "script/engine_state.h"
#include "script/services_host.h"
#include "script/services_sound.h"
#include "script/services_text.h"

// Serves as BGM or voice channel: nothing ever plays.
class ZNullChannel : public ZBgmChannelInterface, public ZVoiceChannelInterface {
 public:
  explicit ZNullChannel(const char* name);
  void Update() override {}
  bool Load(const std::string&) override { return false; }
  bool Play(bool) override { return false; }
  void Stop() override {}
  void FadeOut(int) override {}
  bool IsPlay() override { return false; }
  void SetWait(int) override {}
  void WaitEnd(int) override {}
  bool IsWaiting() override { return false; }
};

class ZNullBackLog : public ZBackLogInterface {
 public:
  ZNullBackLog();
  void Reset() override {}
};

class ZNullGameHost : public ZGameHostInterface {
 public:
  explicit ZNullGameHost(ZEngineState& app);
  void ResetNativeMode() override { m_Seen = 0; }
  void NativeModeStep() override;

 private:
  ZEngineState& m_App;
  // The mode seen in the frame before; it ends in this one.
  int m_Seen = 0;
};
