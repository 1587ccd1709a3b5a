// Movies from memory through the movie player: opened and fitted on a
// 640 x 480 headless screen in the fit mode the last byte picks, then
// played for one second of the virtual clock (up to fifty frames, so every
// picture of a 30 fps movie and its sound), a seek, and closed.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/headless_display.h"
#include "fuzz/quiet_logger.h"
#include "graphics/screen.h"
#include "platform/os/clock.h"
#include "sound/movie/movie_ds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  static CDIBDraw* screen = [] {
    auto* s = new CDIBDraw(std::make_unique<ZHeadlessDisplay>());
    s->SetDisplay(false, 640, 480, 32);
    return s;
  }();
  QuietReports quiet;
  ZVirtualClock clock(1000);
  SetClock(&clock);
  {
    ZMovieDS movie;
    movie.SetScreen(screen, nullptr);
    const int fit = size > 0 ? data[size - 1] % 5 : 0;
    if (movie.OpenMemory(data, size, "fuzz.mpg", fit)) {
      const RECT r = movie.GetRect();
      if (r.right < r.left || r.bottom < r.top) __builtin_trap();
      movie.SetVolume(800);
      movie.Play();
      for (int frame = 0; frame < 50 && movie.IsPlay(); ++frame) movie.Update();
      movie.SetCurrentPos(movie.GetLength() / 2);
      movie.Update();
      movie.GetCurrentPos();
      movie.Close();
    }
  }
  SetClock(nullptr);
  return 0;
}
