#include "engine/null_services.h"

#include "platform/error_logger.h"

namespace {

void SayMissing(const char* what) {
  ErrorLogger().Out("%s is not part of this program yet; it does nothing.", what);
}

}  // namespace

ZNullChannel::ZNullChannel(const char* name) {
  const std::string what = std::string("The ") + name + " channel";
  SayMissing(what.c_str());
}

ZNullBackLog::ZNullBackLog() { SayMissing("The message back log"); }


ZNullGameHost::ZNullGameHost(ZEngineState& app) : m_App(app) { SayMissing("The game host of the native modes"); }

void ZNullGameHost::NativeModeStep() {
  if (m_App.SystemMode <= 0) {
    m_Seen = 0;
    return;
  }
  if (m_Seen == m_App.SystemMode) {
    // An unknown mode ends one frame after it began, leaving no result.
    m_App.SystemMode = 0;
    m_Seen = 0;
    return;
  }
  m_Seen = m_App.SystemMode;
}
