// The headless program's sound: a script plays music through a loop file,
// a voice and two effects, and SDL's disk driver writes the mix on the
// virtual clock, sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "sound/midi_player.h"
#include "engine_test_support.h"
#include "testing/smf_writer.h"
#include "testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

constexpr int kFrame = 882;

// Cosines: the first sample of each is its loudest, so its start shows.
std::vector<std::int16_t> Wave(int frames, double hz, int amplitude) {
  std::vector<std::int16_t> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = static_cast<std::int16_t>(amplitude * std::cos(2 * M_PI * hz * i / 44100));
  return s;
}

class SoundE2e : public GameFolderTest {
 protected:
  // Runs the program headless for frames with the disk driver; the left
  // and right channels of what it wrote.
  struct Record {
    std::vector<int> left, right;
  };
  Record RunRecorded(int frames) {
    const std::string shot = (folder.Path() / "shot.bmp").string();
    std::vector<std::string> args{"--headless", std::to_string(frames), "--screenshot", shot, ProgramPath()};
    int status = -1;
    const std::vector<std::int16_t> samples =
        zvn::testing::RecordSound(folder.Path() / "out.raw", [&] { status = zvn::testing::RunZvn(args); });
    EXPECT_EQ(status, 0);
    Record r{std::vector<int>(samples.size() / 2), std::vector<int>(samples.size() / 2)};
    for (std::size_t i = 0; i < r.left.size(); ++i) {
      r.left[i] = samples[2 * i];
      r.right[i] = samples[2 * i + 1];
    }
    return r;
  }

  void WriteWave(const std::string& name, const std::vector<std::int16_t>& samples) {
    WaveFmt f;
    f.rate = 44100;
    std::ofstream(Program() / name, std::ios::binary) << MakeWave(f, PcmBytes(samples));
  }
};

TEST_F(SoundE2e, TheMixHoldsMusicVoiceAndEffectsAtTheirFrames) {
  const auto bgm = Wave(17640, 441, 8000);  // 0.4 s; frames 4410 to 13230 loop
  const auto voice = Wave(4410, 1000, 6000);
  const auto e1 = Wave(2205, 2000, 9000);
  const auto e2 = Wave(3000, 300, 9000);
  WriteWave("bgm.wav", bgm);
  Write("bgm.wav.sli", {"LoopStart=4410", "LoopLength=8820"});
  WriteWave("v.wav", voice);
  std::filesystem::create_directories(Program() / "se");
  WriteWave("se/e1.wav", e1);
  WriteWave("se/e2.wav", e2);
  Write("se/set.zse", {"$SEF = \"e1.wav\",\"e2.wav\""});
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@SML \"bgm.wav.sli\"", "@SME", "@CWT 100", "@SVD \"v.wav\"", "@SEL \"se/set.zse\"", "@SEP 0",
                     "@CWT 60", "@SEP 1", "@CWT 100000"});

  const Record record = RunRecorded(40);
  const std::vector<int>& left = record.left;
  const std::vector<int>& right = record.right;
  const std::size_t frames = left.size();
  ASSERT_GE(frames, 36u * kFrame);
  // Music and effects at -12 dB, the voice at full volume.
  const double g = std::pow(10.0, -1200 / 2000.0);
  auto music = [&](std::size_t i) { return bgm[i < 13230 ? i : 4410 + (i - 13230) % 8820]; };
  auto at = [](const std::vector<std::int16_t>& s, std::size_t i, std::size_t start) {
    return i >= start && i - start < s.size() ? s[i - start] : 0;
  };
  // The voice and the first effect start in one frame, the second later:
  // where the output first leaves the music alone, then music, voice and
  // the first effect.
  const std::size_t n = 36 * kFrame;
  std::size_t v = 0;
  while (v < n && std::abs(left[v] - std::lround(g * music(v))) <= 1) ++v;
  ASSERT_LT(v, n);
  auto upToFirst = [&](std::size_t i) { return g * music(i) + at(voice, i, v) + g * at(e1, i, v); };
  std::size_t e = v;
  while (e < n && std::abs(left[e] - std::lround(upToFirst(e))) <= 1) ++e;
  ASSERT_LT(e, n);
  EXPECT_EQ(v % kFrame, 0u) << v;
  EXPECT_EQ(e % kFrame, 0u) << e;
  EXPECT_GE(v, 5u * kFrame);   // after the 100 ms wait
  EXPECT_GE(e - v, 3u * kFrame);  // after the 60 ms wait
  int worst = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const long expected = std::lround(upToFirst(i) + g * at(e2, i, e));
    worst = std::max(worst, static_cast<int>(std::abs(left[i] - expected)));
    worst = std::max(worst, static_cast<int>(std::abs(right[i] - expected)));
  }
  EXPECT_LE(worst, 1);
}

// MIDI music on the synth line, looping, faded out, then a CD track that
// plays from its track file since the program has no drive.
TEST_F(SoundE2e, MidiLoopsFadesAndACdTrackPlaysFromItsFile) {
  if (CMidiPlayer::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  SmfTrack song;
  song.Program(0, 0, 0).Note(0, 480, 0, 60).End(1440);  // a note of 0.5 s in a song of 1.5 s
  std::ofstream(Program() / "song.mid", std::ios::binary) << Smf(480, {song});
  const auto track = Wave(22050, 441, 9000);
  std::filesystem::create_directories(Program() / "Track");
  const std::string ogg = EncodeOgg(track, 1, 44100, 0.6f);
  std::ofstream(Program() / "Track/002.ogg", std::ios::binary) << ogg;
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@SMD \"song.mid\"", "@CWT 3600", "@SMF 500", "@CWT 800", "@SMD \":2\"", "@CWT 100000"});

  const std::vector<int> left = RunRecorded(270).left;
  ASSERT_GE(left.size(), 260u * kFrame);
  auto rms = [&](std::size_t from, double seconds) {
    double sum = 0;
    const auto n = static_cast<std::size_t>(seconds * 44100);
    for (std::size_t i = from; i < from + n; ++i) sum += double(left[i]) * left[i];
    return std::sqrt(sum / double(n));
  };
  std::size_t m = 0;
  while (m < left.size() && left[m] == 0) ++m;
  ASSERT_LT(m, 10u * kFrame);
  auto at = [&](double seconds) { return m + static_cast<std::size_t>(seconds * 44100); };
  // Each pass's note sounds and the song is quiet once its release is over.
  for (double pass : {0.0, 1.5, 3.0}) {
    EXPECT_GT(rms(at(pass + 0.1), 0.3), 200.0) << pass;
    if (pass < 3.0) {
      EXPECT_LT(rms(at(pass + 1.2), 0.25), 20.0) << pass;
    }
  }
  // The fade ends in silence, and the stopped song stays silent.
  std::size_t cd = at(4.2);
  while (cd < left.size() && left[cd] == 0) ++cd;
  ASSERT_LT(cd, left.size());
  EXPECT_GT(cd, at(4.3));
  EXPECT_LT(rms(at(3.95), 0.2), 5.0);
  // The track starts at the sample of its frame, at the music volume.
  EXPECT_EQ(cd % kFrame, 0u) << cd;
  const std::string pcm = DecodeOggDirectly(ogg);
  const double g = std::pow(10.0, -1200 / 2000.0);
  int worst = 0;
  for (std::size_t i = 0; i < 20000; ++i) {
    const int expected = static_cast<int>(std::lround(g * reinterpret_cast<const std::int16_t*>(pcm.data())[i]));
    worst = std::max(worst, std::abs(left[cd + i] - expected));
  }
  EXPECT_LE(worst, 1);
}

}  // namespace
