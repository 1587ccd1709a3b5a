/*
 * Checks movie playback from the fitting arithmetic up to real decoding. Short movies are encoded
 * into a folder of the test's own, opened by name and drawn on the secondary surface of a headless
 * 640x480 screen, where single pixels tell which picture is showing. Time is a virtual clock that
 * Update moves on as it waits for the next frame, so the play loops finish without real waiting.
 * The clock, the screen and the base folder must be in place before a movie opens, and error lines
 * are collected for the tests to count and compare.
 */
#include "sound/movie/movie_ds.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_display.h"
#include "graphics/screen.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "sound/movie/movie_player.h"
#include "tests/testing/movie_encoder.h"

namespace {

using movie_testing::MovieSpec;

// Installs itself as the error logger for its lifetime. The destructor sets null instead of the
// logger before it, so two of these must not overlap.
class Lines : public CErrorLogger {
 public:
  Lines() { SetErrorLogger(this); }
  ~Lines() override { SetErrorLogger(nullptr); }
  // The attribute counts the hidden this pointer as argument 1, hence 2 for the format and 3 for
  // the first value. Lines longer than 1023 characters are cut.
  int Out(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    lines.emplace_back(buffer);
    return 0;
  }
  // The text is stored as it comes, so a percent sign in it is not taken as a format.
  int OutString(const std::string& text) override {
    lines.push_back(text);
    return 0;
  }
  std::vector<std::string> lines;
};

// The picture size and mode go in; the rest is the expected result. x and y place the picture on
// the screen, and the crop values say how much of its left and top is cut off.
struct FitCase {
  int mode, vw, vh;
  int x, y, w, h, cropLeft, cropTop;
  bool stretch;
};

// Mode 0 keeps the size and crops what is too big: 800 wide loses (800 - 640) / 2 = 80 on the
// left. In these cases mode 1 fills the width, mode 2 the height and mode 3 the whole screen
// regardless of shape. Divisions drop the fraction: 640x360 in mode 2 is 640 * 480 / 360 = 853
// wide and starts at (640 - 853) / 2 = -106, rounded toward zero.
TEST(MovieFit, FitsAndCentresOn640x480) {
  const FitCase cases[] = {
      {0, 320, 240, 160, 120, 320, 240, 0, 0, false},
      {1, 320, 240, 0, 0, 640, 480, 0, 0, true},
      {2, 320, 240, 0, 0, 640, 480, 0, 0, true},
      {3, 320, 240, 0, 0, 640, 480, 0, 0, true},
      {0, 800, 600, 0, 0, 640, 480, 80, 60, false},
      {1, 640, 360, 0, 60, 640, 360, 0, 0, true},
      {2, 640, 360, -106, 0, 853, 480, 0, 0, true},  // wider than the screen: clipped when drawn
      {0, 1, 1, 319, 239, 1, 1, 0, 0, false},
      {3, 1, 1, 0, 0, 640, 480, 0, 0, true},
      {0, 321, 241, 159, 119, 321, 241, 0, 0, false},
      {1, 321, 241, 0, 0, 640, 480, 0, 0, true},
      {2, 321, 241, 0, 0, 639, 480, 0, 0, true},
      {7, 320, 240, 160, 120, 320, 240, 0, 0, false},   // unknown modes are 0
      {-1, 800, 600, 0, 0, 640, 480, 80, 60, false},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, false},  // no picture: nothing to fit, no division
      {2, 320, 0, 0, 0, 0, 0, 0, 0, false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.vw << "x" << c.vh);
    const ZMovieFit f = FitMovie(c.mode, 640, 480, c.vw, c.vh);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.width, c.w);
    EXPECT_EQ(f.height, c.h);
    EXPECT_EQ(f.cropLeft, c.cropLeft);
    EXPECT_EQ(f.cropTop, c.cropTop);
    EXPECT_EQ(f.stretch, c.stretch);
  }
}

// The volume is held to 0..1000 and each step is worth 10: 1 gives (1 - 1000) * 10 = -9990, and
// 500 gives -5000, which is 50 dB down.
TEST(MovieVolume, AttenuationInHundredthsOfADecibel) {
  const std::pair<int, int> cases[] = {{500, -5000}, {-3, -10000}, {0, -10000}, {2000, 0}, {1000, 0}, {1, -9990}};
  for (auto [volume, attenuation] : cases) EXPECT_EQ(MovieAttenuation(volume), attenuation) << volume;
  ZMovieDS movie;
  movie.SetVolume(500);
  // The volume reads back as it was set, not as an attenuation, and needs no open movie.
  EXPECT_EQ(movie.GetVolume(), 500);
}

// The movies are locals of the test bodies, so they are gone before TearDown takes away the clock
// and deletes their files.
class MovieDSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(&clock);
    screen.SetDisplay(false, 640, 480, 32);
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() / ("zvn_movie_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // Movie names are game-data names, relative to the game folder.
    home = GetBaseFolder();
    SetBaseFolder(dir.string() + "/");
  }
  void TearDown() override {
    SetClock(nullptr);
    SetBaseFolder(home);
    std::filesystem::remove_all(dir);
  }
  // Returns the bare name, which Open then looks up under the base folder. The check is an EXPECT
  // because ASSERT can't be used in a function that returns a value.
  std::string Write(const std::string& name, const MovieSpec& spec) {
    EXPECT_TRUE(movie_testing::WriteMovie((dir / name).string(), spec)) << name;
    return name;
  }
  // The top byte of a 32-bit pixel is masked off so that colours compare as 0xRRGGBB.
  std::uint32_t At(int x, int y) { return screen.GetSecondary()->GetPixel(x, y) & 0xFFFFFF; }
  // Updates until the movie time reaches ms or the movie ends.
  void PlayTo(ZMovieBase& m, int ms) {
    while (m.IsPlay() && m.GetCurrentPos() < ms) m.Update();
  }

  ZVirtualClock clock{1000};
  CDIBDraw screen{std::make_unique<ZHeadlessDisplay>()};
  std::filesystem::path dir;
  std::string home;
  Lines log;
};

// Lossy codecs shift colours a little, so each channel may differ by up to 40. For red, 0xD81E14
// passes with differences of 39, 30 and 20, while blue fails by 255.
bool Near(std::uint32_t colour, std::uint32_t expected, int tolerance = 40) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(colour >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance) return false;
  }
  return true;
}

// These refusals log nothing, and until an open succeeds the length is -1 and Close returns false.
TEST_F(MovieDSTest, OpenRefusesAnEmptyNameAndAMissingScreen) {
  const std::string path = Write("a.mpg", MovieSpec{});
  ZMovieDS movie;
  EXPECT_FALSE(movie.Open(path, 0));  // no screen yet
  movie.SetScreen(&screen, nullptr);
  EXPECT_FALSE(movie.Open("", 0));
  EXPECT_EQ(movie.GetLength(), -1);
  EXPECT_FALSE(movie.Close());
  EXPECT_TRUE(log.lines.empty());
  ASSERT_TRUE(movie.Open(path, 0));
  // A failed open after a good one leaves the good one as it was.
  EXPECT_FALSE(movie.Open("", 1));
  // 160 is (640 - 320) / 2 from the first open in mode 0. Had the refused open applied its mode 1,
  // the left edge would be 0.
  EXPECT_EQ(movie.GetRect().left, 160);
}

TEST_F(MovieDSTest, BrokenAndMissingFilesFailWithTheMessage) {
  const std::string broken = (dir / "broken.mpg").string();
  std::FILE* f = std::fopen(broken.c_str(), "wb");
  std::fputs("not a movie at all, just words that no demuxer takes", f);
  std::fclose(f);
  ZMoviePlayer movie;
  movie.SetScreen(&screen, nullptr);
  // One name is a full path and the other is relative to the base folder; the message must end
  // with the name exactly as it was passed.
  for (const std::string& name : {broken, std::string("missing.mpg")}) {
    // Cleared for each name, so the count below covers this one open.
    log.lines.clear();
    EXPECT_FALSE(movie.Open(name, 0));
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_FALSE(movie.Close());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::string("ZMovieDS::Open メディアファイルが開けない "_sj) + name);
  }
}

struct Format {
  const char* name;
  const char* container;
  AVCodecID video, audio;
};

// Red for the first half second, blue after; the screen shows the colour due.
TEST_F(MovieDSTest, RealMoviesPlayTheirPicturesAndEnd) {
  const Format formats[] = {
      {"a.mpg", "mpeg", AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MP2},
      {"pcm.avi", "avi", AV_CODEC_ID_MPEG4, AV_CODEC_ID_PCM_S16LE},
      {"mp3.avi", "avi", AV_CODEC_ID_MPEG4, AV_CODEC_ID_MP3},
      {"mjpeg.avi", "avi", AV_CODEC_ID_MJPEG, AV_CODEC_ID_NONE},
  };
  for (const Format& format : formats) {
    SCOPED_TRACE(format.name);
    // An FFmpeg build may lack the MP3 encoder, and that format is then skipped. The silent movie
    // has no audio encoder to find either, so it needs the exception to be tested at all.
    if (!avcodec_find_encoder(format.audio) && format.audio != AV_CODEC_ID_NONE) continue;
    MovieSpec spec;
    spec.container = format.container;
    spec.video = format.video;
    spec.audio = format.audio;
    spec.seconds = 1.0;
    spec.colour = [](double t) { return t < 0.5 ? 0xFF0000u : 0x0000FFu; };
    const std::string path = Write(format.name, spec);
    // The last movie ended on blue, which would otherwise still be on the screen.
    screen.GetSecondary()->Clear(0, nullptr);
    ZMoviePlayer movie;
    movie.SetScreen(&screen, nullptr);
    ASSERT_TRUE(movie.Open(path, 0));
    EXPECT_NEAR(movie.GetLength(), 1000, 60);
    ASSERT_TRUE(movie.Play());
    // The colour changes at 500 ms; looking at 200 and 800 stays 300 ms clear of it on both sides.
    PlayTo(movie, 200);
    EXPECT_TRUE(Near(At(320, 240), 0xFF0000)) << std::hex << At(320, 240);
    // The 320x240 picture covers x 160 to 479 and y 120 to 359.
    EXPECT_EQ(At(100, 100), 0u);  // outside the 1:1 picture
    PlayTo(movie, 800);
    EXPECT_TRUE(Near(At(320, 240), 0x0000FF)) << std::hex << At(320, 240);
    const std::uint32_t start = clock.Now();
    while (movie.IsPlay() && clock.Now() - start < 5000) movie.Update();
    EXPECT_FALSE(movie.IsPlay());
    // About 200 ms are left from 800 on, so this catches a movie that lingers after its end. The
    // 5000 above only bounds the loop.
    EXPECT_LT(clock.Now() - start, 600u);
    EXPECT_TRUE(movie.Close());
  }
}

// 64x36 grows tenfold to 640x360, which leaves bars of (480 - 360) / 2 = 60 lines above and below.
// The pixels checked lie 5 inside two opposite corners and in the middle of each bar.
TEST_F(MovieDSTest, StretchedFitsFillTheirRectangle) {
  MovieSpec spec;
  spec.width = 64;
  spec.height = 36;
  spec.audio = AV_CODEC_ID_NONE;
  spec.seconds = 0.4;
  spec.colour = [](double) { return 0x00FF00u; };
  const std::string path = Write("small.mpg", spec);
  ZMovieDS movie;
  movie.SetScreen(&screen, nullptr);
  ASSERT_TRUE(movie.Open(path, 1));
  const RECT r = movie.GetRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 420);
  movie.Play();
  PlayTo(movie, 100);
  EXPECT_TRUE(Near(At(5, 65), 0x00FF00));
  EXPECT_TRUE(Near(At(635, 415), 0x00FF00));
  EXPECT_EQ(At(320, 30), 0u);
  EXPECT_EQ(At(320, 450), 0u);
}

// No picture: no rectangle, the screen untouched, and the end comes when the
// sound has played out.
TEST_F(MovieDSTest, AudioOnlyEndsAfterItsSound) {
  MovieSpec spec;
  spec.container = "mp2";
  spec.video = AV_CODEC_ID_NONE;
  spec.seconds = 0.6;
  const std::string path = Write("tone.mp2", spec);
  // A colour other than black, so that even a black picture drawn by mistake would show. It is set
  // once and must survive all four fits.
  screen.GetSecondary()->Clear(0x123456, nullptr);
  for (int fit : {0, 1, 2, 3}) {
    ZMovieDS movie;
    movie.SetScreen(&screen, nullptr);
    ASSERT_TRUE(movie.Open(path, fit));
    const RECT r = movie.GetRect();
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    movie.Play();
    const std::uint32_t start = clock.Now();
    while (movie.IsPlay() && clock.Now() - start < 5000) movie.Update();
    EXPECT_FALSE(movie.IsPlay());
    // The lower bound shows that a movie without pictures doesn't end at once but waits for its
    // 600 ms of sound.
    EXPECT_GE(clock.Now() - start, 560u);
    EXPECT_LT(clock.Now() - start, 800u);
    EXPECT_EQ(At(320, 240), 0x123456u);
  }
}

// One stream stopping long before the other holds neither the pictures nor
// the sound: the movie plays on to the longer stream's end.
TEST_F(MovieDSTest, AStreamThatStopsEarlyHoldsNobodyUp) {
  struct Case {
    const char* name;
    const char* container;
    AVCodecID video;
    double pictures, sound;
  };
  const Case cases[] = {
      {"pictures_stop.mpg", "mpeg", AV_CODEC_ID_MPEG1VIDEO, 0.4, 4.0},
      {"sound_stops.mpg", "mpeg", AV_CODEC_ID_MPEG1VIDEO, 4.0, 0.4},
      {"pictures_stop.avi", "avi", AV_CODEC_ID_MPEG4, 0.4, 4.0},
      {"sound_stops.avi", "avi", AV_CODEC_ID_MPEG4, 4.0, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovieSpec spec;
    spec.container = c.container;
    spec.video = c.video;
    spec.seconds = c.pictures;
    spec.soundSeconds = c.sound;
    // The change at 0.2 s comes before the shortest picture stream ends at 0.4 s, so green is the
    // last picture in each case.
    spec.colour = [](double t) { return t < 0.2 ? 0xFF0000u : 0x00FF00u; };
    const std::string path = Write(c.name, spec);
    screen.GetSecondary()->Clear(0, nullptr);
    ZMovieDS movie;
    movie.SetScreen(&screen, nullptr);
    ASSERT_TRUE(movie.Open(path, 0));
    ASSERT_TRUE(movie.Play());
    const std::uint32_t start = clock.Now();
    PlayTo(movie, 100);
    EXPECT_TRUE(Near(At(320, 240), 0xFF0000)) << std::hex << At(320, 240);
    // 1500 ms is well past the end of the short stream and well before the end of the long one.
    PlayTo(movie, 1500);
    ASSERT_TRUE(movie.IsPlay());
    // The last picture stays once the pictures stop.
    EXPECT_TRUE(Near(At(320, 240), 0x00FF00)) << std::hex << At(320, 240);
    PlayTo(movie, 10000);
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_NEAR(static_cast<int>(clock.Now() - start), 4000, 150);
  }
}

// The first Update sets the pace and the second waits out the rest of a 20 ms period.
TEST_F(MovieDSTest, UpdatePacesOneFrame) {
  const std::string path = Write("a.mpg", MovieSpec{});
  ZMovieDS movie;
  movie.SetScreen(&screen, nullptr);
  ASSERT_TRUE(movie.Open(path, 0));
  movie.Play();
  movie.Update();
  const std::uint32_t t = clock.Now();
  movie.Update();
  EXPECT_EQ(clock.Now() - t, 20u);
  // Stands for a slow frame: 50 ms is more than the period, so the next Update must return without
  // moving the clock.
  clock.Advance(50);
  const std::uint32_t late = clock.Now();
  movie.Update();
  EXPECT_EQ(clock.Now(), late);  // already past the period: no wait
}

TEST_F(MovieDSTest, PositionsAndSeeks) {
  MovieSpec spec;
  spec.seconds = 2.0;
  spec.colour = [](double t) { return t < 1.0 ? 0xFF0000u : 0x0000FFu; };
  const std::string path = Write("two.mpg", spec);
  ZMovieDS movie;
  movie.SetScreen(&screen, nullptr);
  ASSERT_TRUE(movie.Open(path, 0));
  EXPECT_EQ(movie.GetCurrentPos(), 0);
  EXPECT_NEAR(movie.GetLength(), 2000, 60);
  movie.Play();
  PlayTo(movie, 300);
  // Time moves in whole frame periods, so the position may pass 300 but not fall short of it.
  EXPECT_GE(movie.GetCurrentPos(), 300);
  EXPECT_TRUE(Near(At(320, 240), 0xFF0000));
  // A seek keeps the movie playing and the new position reads back at once. The picture follows
  // with the next Update, blue because 1500 is past the change at 1000.
  ASSERT_TRUE(movie.SetCurrentPos(1500));
  EXPECT_TRUE(movie.IsPlay());
  EXPECT_EQ(movie.GetCurrentPos(), 1500);
  movie.Update();
  EXPECT_TRUE(Near(At(320, 240), 0x0000FF)) << std::hex << At(320, 240);
  movie.Stop();
  const int stopped = movie.GetCurrentPos();
  // Once stopped, the position no longer follows the clock.
  clock.Advance(500);
  EXPECT_EQ(movie.GetCurrentPos(), stopped);
  // Play starts over.
  movie.Play();
  movie.Update();
  // Both checks are needed: the position shows that the time went back to the start, and red shows
  // that the pictures did too.
  EXPECT_LT(movie.GetCurrentPos(), 100);
  EXPECT_TRUE(Near(At(320, 240), 0xFF0000)) << std::hex << At(320, 240) << std::dec << " at " << movie.GetCurrentPos();
}

}  // namespace
