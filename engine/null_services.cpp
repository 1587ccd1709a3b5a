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

ZNullFontManager::ZNullFontManager() { SayMissing("The graphic-font manager"); }
