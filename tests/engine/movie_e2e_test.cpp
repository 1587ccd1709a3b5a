// A scenario plays a movie over the game screen with the program itself,
// headless on its virtual clock: the picture shows while it plays, and once
// it ends (or when it has no picture) the script goes on to the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "platform/os/clock.h"
#include "testing/movie_encoder.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

using zvn::testing::BmpPixel;

bool Near(uint32_t c, uint32_t e) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(c >> shift & 0xFF) - int(e >> shift & 0xFF)) > 40) return false;
  }
  return true;
}

// The strength of one frequency in a stretch of the left channel, scaled to
// the amplitude of a sine of that frequency (Goertzel).
double Strength(const std::vector<int>& s, std::size_t from, std::size_t count, double hz) {
  const double k = 2 * std::cos(2 * M_PI * hz / 44100);
  double a = 0, b = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  return 2 * std::sqrt(std::max(0.0, a * a + b * b - k * a * b)) / double(count);
}

class MovieEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  void SetUp() override {
    after = zvn::EncodeBitmap24(kW, kH, [](int x, int y) { return static_cast<uint32_t>((x & 0xFF) << 8 | (y & 0xFF)); });
    zvn::testing::WriteBytes(Program() / "after.bmp", after);
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
    Write("main.zsn", {"@MVP \"op.mpg\",0,0", "@LLD 0,\"after.bmp\"", "@LUD ", "@CWT 100000"});
  }
  // The left channel the disk audio driver recorded during Shot(frames).
  std::vector<int> Recorded(int frames) {
    const std::vector<std::int16_t> samples =
        zvn::testing::RecordSound(folder.Path() / "out.raw", [&] { shot = Shot(frames); });
    std::vector<int> left(samples.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = samples[2 * i];
    return left;
  }
  std::vector<uint8_t> Shot(int frames) {
    const std::string shot = (folder.Path() / ("shot" + std::to_string(frames) + ".bmp")).string();
    std::vector<std::string> args{"--headless", std::to_string(frames), "--screenshot", shot, ProgramPath()};
    SetClock(nullptr);
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return zvn::testing::ReadBytes(shot);
  }
  std::vector<uint8_t> after;
  std::vector<uint8_t> shot;
};

TEST_F(MovieEndToEnd, TheMovieShowsThenTheScriptGoesOn) {
  movie_testing::MovieSpec spec;
  spec.seconds = 2.0;
  spec.colour = [](double t) { return t < 1.0 ? 0xFF0000u : 0x0000FFu; };
  ASSERT_TRUE(movie_testing::WriteMovie((Program() / "op.mpg").string(), spec));
  const std::vector<uint8_t> early = Shot(15);
  ASSERT_EQ(early.size(), after.size());
  for (auto [x, y] : {std::pair{160, 120}, {479, 359}, {320, 240}}) EXPECT_TRUE(Near(BmpPixel(early, x, y), 0xFF0000)) << x << "," << y;
  for (auto [x, y] : {std::pair{159, 120}, {480, 359}, {0, 0}, {639, 479}}) EXPECT_EQ(BmpPixel(early, x, y), 0u) << x << "," << y;
  // The movie's 440 Hz tone plays while it shows, and stops with it.
  const std::vector<int> left = Recorded(150);
  EXPECT_EQ(shot, after);
  ASSERT_GE(left.size(), 130u * 882);
  for (double second : {0.2, 0.9, 1.6}) {
    const std::size_t from = static_cast<std::size_t>(second * 44100);
    SCOPED_TRACE(second);
    EXPECT_GT(Strength(left, from, 4410, 440), 8000);
    EXPECT_LT(Strength(left, from, 4410, 1000), 800);
  }
  EXPECT_LT(Strength(left, static_cast<std::size_t>(2.4 * 44100), 4410, 440), 100);
}

TEST_F(MovieEndToEnd, AnAudioOnlyMovieEndsAfterItsSound) {
  movie_testing::MovieSpec spec;
  spec.container = "mp2";
  spec.video = AV_CODEC_ID_NONE;
  spec.seconds = 1.0;
  ASSERT_TRUE(movie_testing::WriteMovie((Program() / "op.mpg").string(), spec));
  EXPECT_EQ(Shot(100), after);
}

TEST_F(MovieEndToEnd, ABrokenMovieEndsAtOnce) {
  zvn::testing::WriteBytes(Program() / "op.mpg", std::vector<uint8_t>(300, 0x47));
  EXPECT_EQ(Shot(20), after);
}

}  // namespace
