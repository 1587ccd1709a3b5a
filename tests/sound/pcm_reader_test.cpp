// The PCM readers and the factory over fixtures encoded at test time and
// decoded by the real libraries: which reader takes which file, the samples
// it gives, its conversions and its loops.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive_builder.h"
#include "platform/file_fixture.h"
#include "platform/memory_file.h"
#include "platform/sj.h"
#include "sound/acm_to_pcm.h"
#include "sound/direct_show_pcm_reader.h"
#include "sound/linked_ptr.h"
#include "sound/mp3_file.h"
#include "sound/ogg_pcm_reader.h"
#include "sound/pcm_reader.h"
#include "sound/raw_wave.h"
#include "testing/recording_logger.h"
#include "testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

// Reads from the current position with looping off, so hand it a freshly opened reader. The result
// has the length GetPCMLength promises, whatever count Read returns, so comparing it with the
// expected samples checks that length too.
std::string ReadWhole(CPCMReaderBase& r) {
  r.SetLoopMode(false);
  std::string out(r.GetPCMLength(), '\0');
  if (!out.empty()) r.Read(out.data(), static_cast<std::uint32_t>(out.size()));
  return out;
}

// Leaves the loop mode and position as the caller set them. The 0x55 fill makes bytes that Read
// never wrote stand out from real zero padding.
std::string ReadBytes(CPCMReaderBase& r, std::uint32_t n) {
  std::string out(n, '\x55');
  r.Read(out.data(), n);
  return out;
}

// Null maps to "none", so a refused file can sit in the same table as the accepted ones. "?"
// equals no expected name, so a reader class added to the factory fails the test until it is
// listed here.
std::string ClassOf(CPCMReaderBase* r) {
  if (!r) return "none";
  if (dynamic_cast<COggPCMReader*>(r)) return "COggPCMReader";
  if (dynamic_cast<CvxRawWave*>(r)) return "CvxRawWave";
  if (dynamic_cast<CDirectShowPCMReader*>(r)) return "CDirectShowPCMReader";
  if (dynamic_cast<vxACMtoPCM*>(r)) return "vxACMtoPCM";
  return "?";
}

// Fixtures shared by the tests, encoded once.
struct Sounds {
  // Members are initialised in declaration order, so both tones must stay above the encodings made
  // from them.
  std::vector<std::int16_t> mono = Tone(1, 22050, 0.5);
  std::vector<std::int16_t> stereo = Tone(2, 44100, 0.6);
  std::string ogg = EncodeOgg(stereo, 2, 44100, 0.4f);
  Encoded ima = EncodeWithFfmpeg("adpcm_ima_wav", mono, 1, 22050);
  Encoded ms = EncodeWithFfmpeg("adpcm_ms", stereo, 2, 44100);
  Encoded mp3 = EncodeWithFfmpeg("libmp3lame", stereo, 2, 44100, 128000);
  Encoded mp2 = EncodeWithFfmpeg("mp2", mono, 1, 22050, 64000);
  Encoded alaw = EncodeWithFfmpeg("pcm_alaw", mono, 1, 22050);
  Encoded mulaw = EncodeWithFfmpeg("pcm_mulaw", stereo, 2, 44100);
  Encoded gsm = EncodeWithFfmpeg("libgsm_ms", Tone(1, 8000, 0.5), 1, 8000);
  // Wraps the encoded data with the format the encoder reported, so block size and byte rate in
  // the header match the data.
  std::string Wave(const Encoded& e) const { return MakeWave(e.format, e.data); }
};

// The encoding runs at the first call and the result is kept for the rest of the process. It is
// const because the tests share it.
const Sounds& Fixtures() {
  static const Sounds s;
  return s;
}

class PcmReaderTest : public FileFixture {
 protected:
  // CreateReader hands back a raw pointer that the smart pointer takes over. It is null when the
  // factory refuses the file.
  ZPCMReaderPtr Create(const std::string& name) { return ZPCMReaderPtr(m_Factory.CreateReader(name)); }
  CPCMReaderFactory m_Factory;
};

// The bytes up to the last whole block of the shorter.
void ExpectSameBlocks(const std::string& a, const std::string& b, std::size_t blockBytes, const std::string& what) {
  // Integer division drops the unfinished block: lengths 5000 and 4500 with 2048-byte blocks give
  // 4500 / 2048 = 2 blocks, so 4096 bytes are compared.
  const std::size_t n = std::min(a.size(), b.size()) / blockBytes * blockBytes;
  // Without this, an empty result would compare zero bytes and pass.
  ASSERT_GT(n, 0u) << what;
  EXPECT_TRUE(a.compare(0, n, b, 0, n) == 0) << what;
}

TEST_F(PcmReaderTest, FactoryOrderAndTheSamplesEachReaderGives) {
  const Sounds& s = Fixtures();
  const std::string pcm8 = "\x00\x40\x80\xC0\xFF\x7F\x81\x01";
  const std::string pcm16Mono = PcmBytes(s.mono), pcm16Stereo = PcmBytes(s.stereo);
  // Wraps the bare frames in tags: an ID3v2 header with 40 bytes of body in front, and a 128-byte
  // "TAG" block behind. The expected samples come from the untagged data, so the tags must add no
  // sound.
  const std::string id3Mp3 = Id3v2Header(3, 0, 40) + std::string(40, '\0') + s.mp3.data + "TAG" + std::string(125, ' ');
  Put("a.ogg", s.ogg);
  Put("pcm8m.wav", MakeWave(WaveFormat(1, 1, 11025, 0, 0, 8), pcm8));
  Put("pcm8s.wav", MakeWave(WaveFormat(1, 2, 11025, 0, 0, 8), pcm8));
  Put("pcm16m.wav", MakeWave(WaveFormat(1, 1, 22050, 0, 0, 16), pcm16Mono));
  Put("pcm16s.wav", MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), pcm16Stereo));
  Put("ima.wav", s.Wave(s.ima));
  Put("ms.wav", s.Wave(s.ms));
  Put("alaw.wav", s.Wave(s.alaw));
  Put("gsm.wav", s.Wave(s.gsm));
  Put("a.mp3", id3Mp3);
  // Entries of this archive are opened as "snd/" plus their name. Several hold the same bytes as a
  // loose file, which shows that the place of a file, not just its content, decides the reader.
  Put("snd.dat", BuildArchive(3, {{"b.ogg", s.ogg},
                                  {"ima.wav", s.Wave(s.ima)},
                                  {"ms.wav", s.Wave(s.ms), true},
                                  {"mp3.wav", s.Wave(s.mp3)},
                                  {"mp2.wav", s.Wave(s.mp2)},
                                  {"mulaw.wav", s.Wave(s.mulaw)},
                                  {"c.mp3", s.mp3.data}}));
  // The expected samples come from decoding the same data without the readers under test.
  const std::string oggPcm = DecodeOggDirectly(s.ogg);
  const std::string imaPcm = DecodeBlocksDirectly(s.ima.format, s.ima.data);
  const std::string msPcm = DecodeBlocksDirectly(s.ms.format, s.ms.data);
  const std::string mp3Pcm = DecodeMp3Directly(s.mp3.data);
  struct Case {
    const char* name;
    const char* reader;
    std::string pcm;       // what it decodes to
    std::size_t block;     // 0: byte for byte; else the same up to the last block
  };
  // Loose compressed WAVE files go to CDirectShowPCMReader and archived ones to vxACMtoPCM. MPEG
  // audio goes to vxACMtoPCM in both places, except that a bare MP3 in an archive is refused.
  // Block sizes are in decoded bytes: 1017 mono samples of 2 bytes for IMA, 1012 stereo frames of
  // 4 bytes for MS ADPCM, 320 samples of 2 bytes for GSM.
  const Case cases[] = {
      {"a.ogg", "COggPCMReader", oggPcm, 0},
      {"snd/b.ogg", "COggPCMReader", oggPcm, 0},
      {"pcm8m.wav", "CvxRawWave", pcm8, 0},
      {"pcm8s.wav", "CvxRawWave", pcm8, 0},
      {"pcm16m.wav", "CvxRawWave", pcm16Mono, 0},
      {"pcm16s.wav", "CvxRawWave", pcm16Stereo, 0},
      {"ima.wav", "CDirectShowPCMReader", imaPcm, 1017 * 2},
      {"snd/ima.wav", "vxACMtoPCM", imaPcm, 0},
      {"ms.wav", "CDirectShowPCMReader", msPcm, 1012 * 4},
      {"snd/ms.wav", "vxACMtoPCM", msPcm, 0},
      {"alaw.wav", "CDirectShowPCMReader", DecodeBlocksDirectly(s.alaw.format, s.alaw.data), 2},
      {"snd/mulaw.wav", "vxACMtoPCM", DecodeBlocksDirectly(s.mulaw.format, s.mulaw.data), 0},
      {"gsm.wav", "CDirectShowPCMReader", DecodeBlocksDirectly(s.gsm.format, s.gsm.data), 640},
      {"a.mp3", "vxACMtoPCM", mp3Pcm, 0},
      {"snd/mp3.wav", "vxACMtoPCM", mp3Pcm, 0},
      {"snd/mp2.wav", "vxACMtoPCM", DecodeMp3Directly(s.mp2.data), 0},
      {"snd/c.mp3", "none", "", 0},
  };
  for (const Case& c : cases) {
    // Has to exist before Create, which writes the refusal line. A new one for each case keeps
    // earlier lines out.
    ScopedRecordingLogger log;
    ZPCMReaderPtr r = Create(c.name);
    ASSERT_EQ(ClassOf(r.get()), c.reader) << c.name;
    if (!r) {
      EXPECT_EQ(log.messages.back(), std::string("CPCMReaderFactory::CreateReader Openできない-"_sj) + c.name);
      continue;
    }
    const std::string got = ReadWhole(*r);
    // Block 0 demands equal length as well as equal bytes; the other cases may differ in length at
    // the tail.
    if (c.block == 0)
      EXPECT_TRUE(got == c.pcm) << c.name << ": " << got.size() << " bytes, want " << c.pcm.size();
    else
      ExpectSameBlocks(got, c.pcm, c.block, c.name);
  }
  // The same ADPCM samples loose and archived, up to the last block.
  for (const char* name : {"ima.wav", "ms.wav"}) {
    // The two readers may disagree on the length of the tail, so only the common part is compared,
    // cut down to a multiple of 2048 bytes. At most 2047 common bytes go unchecked.
    ZPCMReaderPtr loose = Create(name), archived = Create(std::string("snd/") + name);
    ExpectSameBlocks(ReadWhole(*loose), ReadWhole(*archived), 2048, name);
  }
}

TEST_F(PcmReaderTest, EachReadersConversions) {
  const Sounds& s = Fixtures();
  Put("a.ogg", s.ogg);
  Put("a.wav", MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), PcmBytes(s.stereo)));
  Put("ima.wav", s.Wave(s.ima));
  Put("snd.dat", BuildArchive(3, {{"ima.wav", s.Wave(s.ima)}}));
  Put("a.mp3", s.mp3.data);
  // Whole IMA blocks of mono samples: 4 header bytes, then 2 samples a byte.
  const std::uint32_t imaBlocks = static_cast<std::uint32_t>(s.ima.data.size() / s.ima.format.align);
  // The block header itself carries one sample, hence the + 1, and each sample decodes to 2 bytes.
  // A block of 512 bytes would give (508 * 2 + 1) * 2 = 2034 bytes.
  const std::uint32_t imaBytes = imaBlocks * ((s.ima.format.align - 4) * 2 + 1) * 2;
  struct Case {
    const char* name;
    // Expected results for 1999 ms, 2 s and 176400 bytes. 1999 ms tells two roundings apart: the
    // Ogg reader gives 176400 * 1.999 = 352623, cut to a whole byte but not to a frame, while the
    // others drop to whole seconds first and give one second's bytes. For the MP3, 176400 bytes
    // count at its source rate of 16000 bytes a second, which makes 11025 ms.
    std::uint32_t ms1999, secs2, bytesToMs, pcmLength, length;
  };
  // Stereo 16-bit 44100 Hz: 176400 bytes a second. IMA mono 22050 Hz: 44100;
  // its source runs at its own byte rate, which BytesToMs of the ACM reader uses.
  const Case cases[] = {
      {"a.ogg", 352623, 352800, 1000, static_cast<std::uint32_t>(DecodeOggDirectly(s.ogg).size()), 600},
      {"a.wav", 176400, 352800, 1000, static_cast<std::uint32_t>(s.stereo.size() * 2), 600},
      {"ima.wav", 44100, 88200, 4000, imaBytes, 0},
      {"snd/ima.wav", 44100, 88200, 176400000 / s.ima.format.byteRate, imaBytes, imaBytes * 1000 / 44100},
      {"a.mp3", 176400, 352800, 176400000 / 16000, static_cast<std::uint32_t>(DecodeMp3Directly(s.mp3.data).size()), 0},
  };
  for (const Case& c : cases) {
    ZPCMReaderPtr r = Create(c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->MsToBytes(1999), c.ms1999) << c.name;
    EXPECT_EQ(r->SecToBytes(2), c.secs2) << c.name;
    EXPECT_EQ(r->BytesToMs(176400), c.bytesToMs) << c.name;
    EXPECT_EQ(r->GetPCMLength(), c.pcmLength) << c.name;
    // A length of 0 in the table means the value is not checked, not that 0 is expected.
    if (c.length) {
      EXPECT_EQ(r->GetLength(), c.length) << c.name;
    }
    // The format describes the decoded output, so compressed sources report 16-bit PCM as well.
    EXPECT_EQ(r->GetFormat()->wFormatTag, WAVE_FORMAT_PCM) << c.name;
    EXPECT_EQ(r->GetFormat()->wBitsPerSample, 16) << c.name;
  }
}

TEST_F(PcmReaderTest, LoopsGoOnFromTheLoopStartAndHoldARegion) {
  const Sounds& s = Fixtures();
  Put("a.ogg", s.ogg);
  Put("a.wav", MakeWave(WaveFormat(1, 1, 22050, 0, 0, 16), PcmBytes(s.mono)));
  const std::string oggPcm = DecodeOggDirectly(s.ogg);
  const std::string wavPcm = PcmBytes(s.mono);
  for (const char* name : {"a.ogg", "a.wav"}) {
    const std::string& pcm = std::string(name) == "a.ogg" ? oggPcm : wavPcm;
    // Bytes in a frame: 4 for the stereo Ogg file, 2 for the mono WAVE. SetLoopPos counts frames
    // while SetCurrentPos and Read count bytes, so the tests below scale by this.
    const std::uint32_t align = std::string(name) == "a.ogg" ? 4 : 2;
    // Loop end 0: past the end it goes on from the loop start.
    ZPCMReaderPtr r = Create(name);
    r->SetLoopMode(true);
    r->SetLoopPos(0, 0);
    // One request runs 4000 bytes past the end, so the jump back happens inside a single Read.
    const std::string got = ReadBytes(*r, static_cast<std::uint32_t>(pcm.size() + 4000));
    EXPECT_TRUE(got.compare(0, pcm.size(), pcm) == 0) << name;
    EXPECT_TRUE(got.compare(pcm.size(), 4000, pcm, 0, 4000) == 0) << name;
    // A region holds: samples 100 to 300, then 200 to 300 again and again.
    r->SetCurrentPos(0);
    r->SetLoopPos(200, 300);
    // 500 frames from position 0: frames 0 to 299 lead into the region, then 200 to 299 come
    // twice. The end frame, 300, is not played.
    const std::string region = ReadBytes(*r, 500 * align);
    EXPECT_TRUE(region.compare(0, 300 * align, pcm, 0, 300 * align) == 0) << name;
    EXPECT_TRUE(region.compare(300 * align, 100 * align, pcm, 200 * align, 100 * align) == 0) << name;
    EXPECT_TRUE(region.compare(400 * align, 100 * align, pcm, 200 * align, 100 * align) == 0) << name;
    // Without the loop flag the end is padded with zero bytes.
    r->SetLoopMode(false);
    // The region from 200 to 300 is still set here; with looping off it must not pull the position
    // back.
    r->SetCurrentPos(static_cast<std::uint32_t>(pcm.size()) - 4 * align);
    // The count covers real sound only, not the padding: 4 frames, so 16 bytes for the Ogg file
    // and 8 for the WAVE, out of 100 asked for.
    EXPECT_EQ(r->Read(std::string(100, 'x').data(), 100), 4 * align) << name;
  }
  // The ACM and FFmpeg readers loop over the whole data.
  Put("ima.wav", s.Wave(s.ima));
  Put("snd.dat", BuildArchive(3, {{"ima.wav", s.Wave(s.ima)}}));
  for (const char* name : {"snd/ima.wav", "ima.wav"}) {
    ZPCMReaderPtr r = Create(name);
    r->SetLoopMode(false);
    std::string once(r->GetPCMLength(), '\0');
    // Cuts the reference to the bytes Read reported. Padding left in it would shift the second
    // pass in the comparison below.
    once.resize(std::min<std::size_t>(once.size(), r->Read(once.data(), static_cast<std::uint32_t>(once.size()))));
    // The first read left the position at the end, so the looped read needs a rewind to begin with
    // the first sample.
    r->SetCurrentPos(0);
    r->SetLoopMode(true);
    const std::string twice = ReadBytes(*r, static_cast<std::uint32_t>(once.size() * 2));
    EXPECT_TRUE(twice.compare(0, once.size(), once) == 0) << name;
    EXPECT_TRUE(twice.compare(once.size(), once.size(), once) == 0) << name;
  }
}

TEST_F(PcmReaderTest, LoopingOverNothingEndsZeroFilled) {
  const Sounds& s = Fixtures();
  WaveFmt ima = s.ima.format;
  Put("empty.wav", MakeWave({}, ""));
  Put("empty.ogg", EncodeOgg({}, 1, 22050, 0.4f));
  Put("snd.dat", BuildArchive(3, {{"empty.wav", MakeWave(ima, "")}}));
  for (const char* name : {"empty.wav", "empty.ogg", "snd/empty.wav"}) {
    ZPCMReaderPtr r = Create(name);
    ASSERT_NE(r, nullptr) << name;
    // With no data a loop can never fill the request, so Read has to give up instead of going
    // round forever. The 'x' fill below proves that the zeros were written by Read.
    r->SetLoopMode(true);
    std::string buffer(1000, 'x');
    r->Read(buffer.data(), 1000);
    EXPECT_TRUE(buffer == std::string(1000, 0)) << name;
  }
  // An empty loop region is nothing too.
  Put("a.wav", MakeWave({}, PcmBytes(s.mono)));
  ZPCMReaderPtr r = Create("a.wav");
  r->SetLoopMode(true);
  r->SetLoopPos(300, 300);
  // The 300 frames before the region still play, 300 * 2 = 600 bytes; there the loop start equals
  // its end and reading stops.
  EXPECT_EQ(r->Read(std::string(2000, 'x').data(), 2000), 600u);
}

TEST_F(PcmReaderTest, OggLengthCountsWholeFramesAndChainsMustAgree) {
  const Sounds& s = Fixtures();
  // The first link fits one page, after which vorbisfile would start at the second.
  const auto first = Tone(1, 22050, 2.0), second = Tone(1, 22050, 1.5, 300);
  const std::string a = EncodeOgg(first, 1, 22050, 0.3f, 1), b = EncodeOgg(second, 1, 22050, 0.3f, 2);
  // Stereo at 44100 Hz against mono at 22050 Hz: one output format cannot describe both links, so
  // the chain is refused.
  const std::string other = EncodeOgg(Tone(2, 44100, 0.3), 2, 44100, 0.3f, 3);
  Put("chain.ogg", a + b);
  Put("mixed.ogg", a + other);
  // 60 bytes are too few for the three headers a Vorbis stream begins with.
  Put("bad.ogg", a.substr(0, 60));
  ZPCMReaderPtr chain = Create("chain.ogg");
  ASSERT_EQ(ClassOf(chain.get()), "COggPCMReader");
  EXPECT_EQ(chain->GetPCMLength(), (first.size() + second.size()) * 2);
  // Each link is decoded by itself and the results are joined, so a sample lost or added at the
  // seam shows.
  EXPECT_TRUE(ReadWhole(*chain) == DecodeOggDirectly(a) + DecodeOggDirectly(b));
  ScopedRecordingLogger log;
  COggPCMReader mixed, bad;
  EXPECT_FALSE(mixed.Open("mixed.ogg"));
  EXPECT_FALSE(bad.Open("bad.ogg"));
  // A reader that refuses a file stays silent here.
  EXPECT_TRUE(log.messages.empty());
  // A memory name opens like a file.
  const std::string view = RegisterMemoryView(s.ogg.data(), static_cast<std::uint32_t>(s.ogg.size()));
  COggPCMReader memory;
  EXPECT_TRUE(memory.Open(view));
  UnregisterMemoryView(view);
}

TEST_F(PcmReaderTest, Mp3LengthComesFromItsFrames) {
  // A rate change after the first frame: 128 then 320 kbit/s.
  const std::vector<std::int16_t> tone = Tone(2, 44100, 0.5, 500);
  // About 0.6 s at 128 kbit/s followed by 0.5 s at 320 kbit/s. A length worked out from file size
  // and first bit rate would count the second part's 20000 bytes at 16000 a second, 1.25 s instead
  // of 0.5 s.
  const std::string vbr = Fixtures().mp3.data + EncodeWithFfmpeg("libmp3lame", tone, 2, 44100, 320000).data;
  Put("vbr.mp3", vbr);
  ZPCMReaderPtr r = Create("vbr.mp3");
  ASSERT_EQ(ClassOf(r.get()), "vxACMtoPCM");
  const std::string direct = DecodeMp3Directly(vbr);
  EXPECT_EQ(r->GetPCMLength(), direct.size());
  EXPECT_TRUE(ReadWhole(*r) == direct);
}

TEST_F(PcmReaderTest, AcmRefusalsAndTheirLines) {
  Put("pcm.wav", MakeWave({}, "abcd"));
  Put("unknown.wav", MakeWave(WaveFormat(0x7777, 1, 8000, 8000, 4, 4), std::string(64, 'x')));
  // The tag is the one for MP3, but the data holds no MPEG frame, so this fails at a later step
  // than the unknown tag does, with another line.
  Put("broken.wav", MakeWave(WaveFormat(0x55, 2, 44100, 16000, 1, 0), std::string(300, 'x')));
  ScopedRecordingLogger log;
  vxACMtoPCM pcm, unknown, broken;
  EXPECT_FALSE(pcm.Open("pcm.wav"));
  // Plain PCM is refused without a line. The check has to come before the next two opens, which do
  // log.
  EXPECT_TRUE(log.messages.empty());
  EXPECT_FALSE(unknown.Open("unknown.wav"));
  EXPECT_TRUE(log.Contains("vxACMtoPCM::open acmFormatSuggest. No such ACM? 7777"));
  EXPECT_FALSE(broken.Open("broken.wav"));
  EXPECT_TRUE(log.Contains("vxACMtoPCM::open acmStreamOpen. No such ACM? 55"));
  // The factory's one line for a compressed WAVE with block align 0 (in an
  // archive, where FFmpeg's reader does not look).
  Put("snd.dat", BuildArchive(3, {{"align0.wav", Riff(Chunk("fmt ", Le16(0x11) + Le16(1) + Le32(8000) + Le32(4000) + Le16(0) + Le16(4) + Le16(0)) + Chunk("data", std::string(64, 'x')))}}));
  // Drops the lines of the direct opens, since the comparison below wants the factory's line and
  // nothing else.
  log.messages.clear();
  EXPECT_EQ(Create("snd/align0.wav"), nullptr);
  EXPECT_EQ(log.messages, std::vector<std::string>{"CPCMReaderFactory::CreateReader Openできない-snd/align0.wav"_sj});
}

TEST_F(PcmReaderTest, DirectShowTakesDiskFilesOnlyAndLeavesMpegAudio) {
  const Sounds& s = Fixtures();
  Put("snd.dat", BuildArchive(3, {{"ima.wav", s.Wave(s.ima)}}));
  Put("a.mp3", s.mp3.data);
  Put("mp3.wav", s.Wave(s.mp3));
  Put("junk.bin", std::string(4000, 'j'));
  ScopedRecordingLogger log;
  // One reader for each file, so no open depends on what a failed one left behind.
  CDirectShowPCMReader archived, mp3, mp3wave, junk, memory;
  EXPECT_FALSE(archived.Open("snd/ima.wav"));
  const std::string view = RegisterMemoryView(s.ogg.data(), static_cast<std::uint32_t>(s.ogg.size()));
  EXPECT_FALSE(memory.Open(view));
  UnregisterMemoryView(view);
  // MPEG audio is the ACM reader's.
  EXPECT_FALSE(mp3.Open("a.mp3"));
  EXPECT_FALSE(mp3wave.Open("mp3.wav"));
  // Checked before the junk file is opened, because that failure does write a line.
  EXPECT_TRUE(log.messages.empty());
  EXPECT_FALSE(junk.Open("junk.bin"));
  EXPECT_TRUE(log.Contains("junk.bin:File OpenError."));
}

TEST_F(PcmReaderTest, FilesThatNameOtherFilesDoNotOpenThem) {
  // Playlists and concatenations whose entries would resolve from here.
  const Sounds& s = Fixtures();
  // The reader can open this file by itself, as the factory test shows for A-law, so a refusal
  // below is due to the list and not to its entry.
  Put("secret.wav", s.Wave(s.alaw));
  const std::string old = std::filesystem::current_path().string();
  // Makes the relative entry resolve from the working directory as well as from beside the list.
  std::filesystem::current_path(m_Root);
  const std::string cases[] = {
      "ffconcat version 1.0\nfile 'secret.wav'\n",
      "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1,\nsecret.wav\n#EXT-X-ENDLIST\n",
  };
  for (const std::string& text : cases) {
    Put("list.bin", text);
    CDirectShowPCMReader reader;
    ScopedRecordingLogger log;
    EXPECT_FALSE(reader.Open("list.bin")) << text;
    // Exactly one line: the refusal is reported once, with nothing more about the entry.
    EXPECT_EQ(log.messages.size(), 1u) << text;
  }
  // The working directory belongs to the whole process, so later tests need it back. The loop uses
  // EXPECT, which does not return early, so a failed check still reaches this line.
  std::filesystem::current_path(old);
}

// Keeps the number of live objects in the caller's integer, which must outlive them.
struct Counted {
  explicit Counted(int& n) : count(n) { ++count; }
  ~Counted() { --count; }
  int& count;
};

TEST(LinkedPtr, TheLastCopyDeletes) {
  int alive = 0;
  {
    CLinkedPtr<Counted> a(new Counted(alive));
    CLinkedPtr<Counted> b = a;
    {
      CLinkedPtr<Counted> c;
      // An empty pointer joins the owners by assignment and leaves them at the end of the scope,
      // which must not delete the object.
      c = b;
      EXPECT_EQ(c.Get(), a.Get());
    }
    // b is now the last owner, so the object lives on although the pointer that first took it has
    // let go.
    a.Reset();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(a.Get(), nullptr);
    // The new object is built before the old one goes, so the count rises to 2 and falls back to
    // 1.
    b.Reset(new Counted(alive));
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
