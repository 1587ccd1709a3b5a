// Decoding speed of the PCM readers over 60 s of 44.1 kHz stereo that the
// benchmark encodes itself: Ogg Vorbis (~160 kbit/s) and MP3 (192 kbit/s)
// must decode at 200 times real time or more on one core; PCM WAVE and IMA
// ADPCM are for the record. The counter x_realtime is audio seconds per CPU
// second, so real time itself is the reference.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/memory_file.h"
#include "sound/acm_to_pcm.h"
#include "sound/mp3_file.h"
#include "sound/ogg_pcm_reader.h"
#include "sound/raw_wave.h"
#include "tests/testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

constexpr double kSeconds = 60;

const std::vector<std::int16_t>& Music() {
  static const std::vector<std::int16_t> pcm = [] {
    std::vector<std::int16_t> a = Tone(2, 44100, kSeconds, 220);
    // Some noise so that the encoders have real work.
    std::uint32_t seed = 1;
    for (auto& s : a) {
      seed = seed * 1664525u + 1013904223u;
      s = static_cast<std::int16_t>(s + static_cast<std::int16_t>(seed >> 16) / 16);
    }
    return a;
  }();
  return pcm;
}

// Decodes the whole file once per iteration with a fresh reader.
template <class Open>
void Decode(benchmark::State& state, Open open) {
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    std::unique_ptr<CPCMReaderBase> reader = open();
    if (!reader) {
      state.SkipWithError("the reader did not open");
      return;
    }
    reader->SetLoopMode(false);
    out.resize(reader->GetPCMLength());
    benchmark::DoNotOptimize(reader->Read(out.data(), static_cast<std::uint32_t>(out.size())));
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A memory name over bytes that live as long as the program.
std::string View(const std::string& bytes) {
  return RegisterMemoryView(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::string ImaWave() {
  const Encoded ima = EncodeWithFfmpeg("adpcm_ima_wav", Music(), 2, 44100);
  return MakeWave(ima.format, ima.data);
}

void BM_OggVorbis(benchmark::State& state) {
  static const std::string ogg = EncodeOgg(Music(), 2, 44100, 0.5f);
  static const std::string name = View(ogg);
  state.counters["kbit_per_s"] = static_cast<double>(ogg.size()) * 8 / kSeconds / 1000;
  Decode(state, [] {
    auto r = std::make_unique<COggPCMReader>();
    return r->Open(name) ? std::unique_ptr<CPCMReaderBase>(std::move(r)) : nullptr;
  });
}
BENCHMARK(BM_OggVorbis)->Unit(benchmark::kMillisecond);

void BM_Mp3(benchmark::State& state) {
  static const std::string mp3 = EncodeWithFfmpeg("libmp3lame", Music(), 2, 44100, 192000).data;
  Decode(state, [] {
    auto source = std::make_unique<vxMp3File>();
    if (!source->OpenImage(reinterpret_cast<const std::uint8_t*>(mp3.data()), static_cast<std::uint32_t>(mp3.size())))
      return std::unique_ptr<CPCMReaderBase>();
    auto r = std::make_unique<vxACMtoPCM>();
    return r->OpenSource(source.release()) ? std::unique_ptr<CPCMReaderBase>(std::move(r)) : nullptr;
  });
}
BENCHMARK(BM_Mp3)->Unit(benchmark::kMillisecond);

void BM_PcmWave(benchmark::State& state) {
  static const std::string wave = MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), PcmBytes(Music()));
  static const std::string name = View(wave);
  Decode(state, [] {
    auto r = std::make_unique<CvxRawWave>();
    return r->Open(name) ? std::unique_ptr<CPCMReaderBase>(std::move(r)) : nullptr;
  });
}
BENCHMARK(BM_PcmWave)->Unit(benchmark::kMillisecond);

void BM_ImaAdpcm(benchmark::State& state) {
  static const std::string wave = ImaWave();
  static const std::string name = View(wave);
  Decode(state, [] {
    auto r = std::make_unique<vxACMtoPCM>();
    return r->Open(name) ? std::unique_ptr<CPCMReaderBase>(std::move(r)) : nullptr;
  });
}
BENCHMARK(BM_ImaAdpcm)->Unit(benchmark::kMillisecond);

}  // namespace
