// An application with a 640 x 480 window whose main thread runs a test's
// body: the body gets the running application and its window.
#pragma once

#include <functional>

#include "platform/os/application.h"

namespace zvn::testing {

class BodyApp : public CApplication {
 public:
  explicit BodyApp(std::function<void(BodyApp&)> body) : m_Body(std::move(body)) {}
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.width = 640;
    o.height = 480;
    return 0;
  }
  int MainThread() override {
    m_Body(*this);
    return 0;
  }

 private:
  std::function<void(BodyApp&)> m_Body;
};

}  // namespace zvn::testing
