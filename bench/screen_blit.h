// The reference of the screen benchmarks: one unscaled blit of a whole
// screen of w x h into the target.
#pragma once

#include <benchmark/benchmark.h>

#include "graphics/dib_plane.h"

class ScreenBlit {
 public:
  ScreenBlit(CDIBPlane& target, int w, int h) : m_Target(target) { m_Screen.CreateFilled(w, h, 0x123456); }
  void operator()(int) {
    m_Target.BltFast(&m_Screen, 0, 0, nullptr, nullptr, nullptr);
    benchmark::ClobberMemory();
  }

 private:
  CDIBPlane& m_Target;
  CDIBPlane m_Screen;
};
