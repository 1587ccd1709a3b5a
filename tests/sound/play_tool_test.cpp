// End to end: zvn_play plays generated game files headless on SDL's disk
// driver; the file it leaves must be the expected mix, sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_fixture.h"
#include "testing/sound_encoders.h"

#ifdef ZVN_PLAY_TOOL

namespace {

using namespace zvn::testing;

class PlayTool : public FileFixture {
 protected:
  // Runs the tool through the shell, which splits args into words, and returns its exit code, or
  // -1 if it could not be started. Both output streams are appended to m_Text, which is not
  // cleared between runs.
  int Run(const std::string& args) {
    const std::string command = std::string(ZVN_PLAY_TOOL) + " --headless '" + m_Root + "' " + args + " 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) m_Text += buf;
    return p ? WEXITSTATUS(pclose(p)) : -1;
  }
  void SetUp() override {
    FileFixture::SetUp();
    // The child process inherits these variables. They send the sound to out.raw, and the delay of
    // 0 lets it be written faster than real time.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (m_Root + "/out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    FileFixture::TearDown();
  }
  std::string m_Text;
};

TEST_F(PlayTool, WritesTheMixOfItsSoundsAtTheirTimes) {
  const auto a = Tone(2, 44100, 0.2);
  // 8-bit mono at 22050 Hz, played at twice its rate by interpolation.
  const auto mono = Tone(1, 22050, 0.1, 300);
  std::string b8;
  // 8-bit WAVE samples are unsigned with silence at 128, so -32768 becomes 0 and 0 becomes 128.
  for (std::int16_t s : mono) b8.push_back(static_cast<char>((s >> 8) + 128));
  const std::string ogg = EncodeOgg(Tone(2, 44100, 0.2, 520), 2, 44100, 0.4f);
  const std::string c = DecodeOggDirectly(ogg);
  Put("a.wav", MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), PcmBytes(a)));
  Put("se/b.wav", MakeWave(WaveFormat(1, 1, 22050, 0, 0, 8), b8));
  Put("c.ogg", ogg);
  // Each item is start in ms, level in hundredths of a decibel, sample rate (0 keeps the sound's
  // own) and file.
  ASSERT_EQ(Run("100:0:0:a.wav 250:-600:0:se/b.wav 300:-300:88200:c.ogg"), 0) << m_Text;

  const std::size_t frames = 44100 * 45 / 100;  // everything has ended by 400 ms
  std::vector<double> expected(frames * 2, 0.0);
  // 100 ms is frame 4410, times 2 for interleaved stereo.
  for (std::size_t i = 0; i < a.size(); ++i) expected[4410 * 2 + i] += a[i];
  const double gb = std::pow(10.0, -600 / 2000.0);
  const auto b = [&](std::size_t k) { return static_cast<double>((static_cast<unsigned char>(b8[k]) - 128) * 256); };
  // Each source sample yields two output frames: itself, then the midpoint to the next one. 250 ms
  // is frame 11025.
  for (std::size_t k = 0; k < b8.size() * 2; ++k) {
    // The last frame has no next one to lean to.
    const double v = k % 2 && k + 1 < b8.size() * 2 ? (b(k / 2) + b(k / 2 + 1)) / 2 : b(k / 2);
    expected[(11025 + k) * 2] += v * gb;
    expected[(11025 + k) * 2 + 1] += v * gb;
  }
  const auto* cs = reinterpret_cast<const std::int16_t*>(c.data());
  const double gc = std::pow(10.0, -300 / 2000.0);
  // At 88200 Hz every second source frame is heard, so 0.2 s of sound lasts 0.1 s from frame
  // 13230.
  for (std::size_t k = 0; (13230 + k) < frames && 2 * k < c.size() / 4; ++k)
    for (int side = 0; side < 2; ++side) expected[(13230 + k) * 2 + side] += cs[4 * k + side] * gc;

  const std::string raw = Slurp(m_Root + "/out.raw");
  // The file may run on past the compared part.
  ASSERT_GE(raw.size(), frames * 4);
  const auto* out = reinterpret_cast<const std::int16_t*>(raw.data());
  for (std::size_t i = 0; i < frames * 2; ++i)
    ASSERT_NEAR(out[i], std::clamp(expected[i], -32768.0, 32767.0), 1.0) << "frame " << i / 2 << " side " << i % 2;
}

TEST_F(PlayTool, AFileThatCannotBeReadFails) {
  EXPECT_EQ(Run("0:0:0:missing.wav"), 1);
  EXPECT_NE(m_Text.find("missing.wav"), std::string::npos) << m_Text;
  // Arguments that do not parse give 2, a file that cannot be read gives 1.
  EXPECT_EQ(Run("nonsense"), 2);
}

}  // namespace

#endif
