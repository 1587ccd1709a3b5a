// Wave sources: the RIFF walk of WAVE files and the ID3 and frame-header
// parse of MP3 files, with the damaged sizes and headers they must survive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory_file.h"
#include "platform/sj.h"
#include "platform/archive_builder.h"
#include "platform/file_fixture.h"
#include "sound/mmio_file.h"
#include "sound/mp3_file.h"
#include "testing/recording_logger.h"
#include "testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

// Reads from the current position on, so a second full read needs a Skip or Reset first. It asks
// for 64 bytes more than GetSize reports, and a source that runs on into the next chunk or a tag
// returns a longer string and fails the comparison.
std::string ReadAll(CWaveSourceBase& s) {
  std::string out(s.GetSize() + 64, '\0');
  out.resize(s.Read(out.data(), static_cast<std::uint32_t>(out.size())));
  return out;
}

class MmioFileTest : public FileFixture {
 protected:
  // Opens the bytes as a memory name.
  bool OpenBytes(vxMmioFile& f, const std::string& bytes) {
    // The view points into these bytes, so they are kept in a member that lives as long as the
    // registration. A test that opens more than once must unregister the old view first, as m_View
    // is overwritten here.
    m_Bytes = bytes;
    m_View = RegisterMemoryView(m_Bytes.data(), static_cast<std::uint32_t>(m_Bytes.size()));
    return f.Open(m_View);
  }
  void TearDown() override {
    // An empty name means there is no view left to drop.
    if (!m_View.empty()) UnregisterMemoryView(m_View);
    FileFixture::TearDown();
  }
  std::string m_Bytes, m_View;
};

TEST_F(MmioFileTest, WalksChunksAndStopsAtTheEndOfData) {
  const std::string data = "\x01\x02\x03\x04\x05\x06";
  // An odd chunk before "fmt " carries its pad byte; a chunk behind "data"
  // must never be read as samples.
  const std::string riff = Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody({})) + Chunk("junk", "x") +
                                Chunk("data", data) + Chunk("cue ", "NOISENOISE"));
  vxMmioFile f;
  ASSERT_TRUE(OpenBytes(f, riff));
  EXPECT_EQ(f.GetSize(), data.size());
  EXPECT_EQ(f.GetFormat()->nChannels, 1);
  EXPECT_EQ(f.GetFormat()->nBlockAlign, 2);
  EXPECT_EQ(ReadAll(f), data);
  // Skip returns the place in the whole file, not in the data: 6 bytes were read, 4 back is data
  // byte 2, and the start of the data is added.
  EXPECT_EQ(f.Skip(-4), static_cast<int>(riff.find(data) + 2));
  char two[2];
  EXPECT_EQ(f.Read(two, 2), 2u);
  EXPECT_EQ(std::string(two, 2), "\x03\x04");
  f.Skip(-100);  // held at the first data byte
  EXPECT_EQ(ReadAll(f), data);
  f.Reset();
  EXPECT_EQ(ReadAll(f), data);
  EXPECT_TRUE(f.Close());
  // A second Close has nothing to close and says so, and the format is gone with the file.
  EXPECT_FALSE(f.Close());
  EXPECT_EQ(f.GetFormat(), nullptr);
}

TEST_F(MmioFileTest, FormatChunkIsPaddedAndItsSizesChecked) {
  struct Case {
    const char* what;
    std::string fmt;
    bool opens;
    // Compared only for the cases that open.
    unsigned align, byteRate, cbSize;
  };
  WaveFmt adpcm{0x11, 2, 22050, 22311, 1024, 4, "\xF9\x03"};
  // Cut off before the bits field, which then reads as 0 and is refused like the PCM case with 0
  // bits.
  std::string shortFmt = FmtBody({}).substr(0, 14);  // 14 bytes, no bits
  // PCM fields of 0 are worked out from the rest: 2 channels of 8 bits give an align of 2, and at
  // 8000 Hz 16000 bytes per second. For ADPCM they are taken as written, so an align of 0 is
  // refused. A cbSize of 500 with 2 bytes behind it is cut to 2.
  const Case cases[] = {
      {"16-byte PCM chunk", FmtBody({}), true, 2, 44100, 0},
      {"14-byte chunk: bits zero-padded", shortFmt, false, 0, 0, 0},
      {"PCM align and rate 0 worked out", Le16(1) + Le16(2) + Le32(8000) + Le32(0) + Le16(0) + Le16(8), true, 2, 16000, 0},
      {"PCM 0 channels", Le16(1) + Le16(0) + Le32(8000) + Le32(0) + Le16(0) + Le16(16), false, 0, 0, 0},
      {"PCM 0 rate", Le16(1) + Le16(1) + Le32(0) + Le32(0) + Le16(0) + Le16(16), false, 0, 0, 0},
      {"PCM 0 bits", Le16(1) + Le16(1) + Le32(8000) + Le32(0) + Le16(0) + Le16(0), false, 0, 0, 0},
      {"ADPCM as written", FmtBody(adpcm), true, 1024, 22311, 2},
      {"ADPCM align 0", Le16(0x11) + Le16(1) + Le32(8000) + Le32(4000) + Le16(0) + Le16(4) + Le16(0), false, 0, 0, 0},
      {"cbSize past the chunk", Le16(0x11) + Le16(1) + Le32(8000) + Le32(4000) + Le16(256) + Le16(4) + Le16(500) + "ab", true, 256, 4000, 2},
  };
  for (const Case& c : cases) {
    vxMmioFile f;
    ScopedRecordingLogger log;
    const bool opened = OpenBytes(f, Riff(Chunk("fmt ", c.fmt) + Chunk("data", std::string(8, 'd'))));
    // Each round registers its own view, so this one is dropped here, and the cleared name keeps
    // TearDown from dropping it again.
    UnregisterMemoryView(m_View);
    m_View.clear();
    ASSERT_EQ(opened, c.opens) << c.what;
    if (!opened) {
      // A bad format is refused without a log line, unlike a missing chunk.
      EXPECT_TRUE(log.messages.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(f.GetFormat()->nBlockAlign, c.align) << c.what;
    EXPECT_EQ(f.GetFormat()->nAvgBytesPerSec, c.byteRate) << c.what;
    EXPECT_EQ(f.GetFormat()->cbSize, c.cbSize) << c.what;
  }
}

TEST_F(MmioFileTest, DamagedDataSizeIsCutToTheFile) {
  std::string riff = MakeWave({}, std::string(10, 'd'));
  // The size field of the data chunk lies just before the 10 data bytes, 14 from the end. With so
  // large a value, start plus size would overflow 32 bits; the size must come out as the 10 bytes
  // there are.
  riff.replace(riff.size() - 14, 4, Le32(0xFFFFFFF0u));
  vxMmioFile f;
  ASSERT_TRUE(OpenBytes(f, riff));
  EXPECT_EQ(f.GetSize(), 10u);
  EXPECT_EQ(ReadAll(f).size(), 10u);
}

TEST_F(MmioFileTest, RefusalsAndTheirLines) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;  // null: none
  };
  // The chunk walk goes forward only: data ahead of "fmt " are already passed when the search for
  // them begins, so that file fails at the data chunk although it has one.
  const Case cases[] = {
      {"not RIFF", "RIFX" + Le32(4) + "WAVE", nullptr},
      {"RIFF of another form", "RIFF" + Le32(4) + "AVI ", nullptr},
      {"no fmt chunk", Riff(Chunk("data", "xx")), "CSound::LoadWaveFile : fmtチャンクが指定できない"_sj},
      {"data before fmt", Riff(Chunk("data", "xx") + Chunk("fmt ", FmtBody({}))), "CSound::LoadWaveFile : データチャンクに行けない"_sj},
      {"empty file", "", nullptr},
  };
  for (const Case& c : cases) {
    ScopedRecordingLogger log;
    vxMmioFile f;
    EXPECT_FALSE(OpenBytes(f, c.bytes)) << c.what;
    UnregisterMemoryView(m_View);
    m_View.clear();
    if (c.line)
      EXPECT_TRUE(log.Contains(c.line)) << c.what;
    else
      EXPECT_TRUE(log.messages.empty()) << c.what;
  }
  ScopedRecordingLogger log;
  vxMmioFile f;
  EXPECT_FALSE(f.Open("missing.wav"));
  EXPECT_TRUE(log.Contains("vxMmioFile::open missing.wavのファイル読み込み時のエラー"_sj));
}

TEST_F(MmioFileTest, OpensInsideAFolderArchiveAndLogsItsDataStart) {
  const std::string wave = MakeWave({}, "abcd");
  // The folder in the path names the archive: "se/a.wav" is looked up as a.wav in se.dat.
  Put("se.dat", BuildArchive(3, {{"a.wav", wave}}));
  vxMmioFile f;
  ASSERT_TRUE(f.Open("se/a.wav"));
  EXPECT_EQ(ReadAll(f), "abcd");
  ScopedRecordingLogger log;
  // The position counts from the start of the data. The logged 44 is where they start in the wave
  // itself, not in the archive: 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of data header.
  EXPECT_EQ(f.GetCurrentPos(), 4u);
  EXPECT_TRUE(log.Contains("gcp dwDataPos 44"));
}

// A frame header: MPEG-1 layer III 128 kbit/s 44100 Hz, mono.
const std::string kMonoHeader = "\xFF\xFB\x90\xC0";

TEST(Mp3File, Id3v2TagLengths) {
  struct Case {
    const char* what;
    int major, flags;
    // The tag header takes 10 bytes on top of its 300-byte body and the footer 10 more. The footer
    // bit counts for version 2.4 only; under 2.3 it adds nothing.
    std::uint32_t skip;  // bytes before the frame header
  };
  const Case cases[] = {
      {"v2.4 with footer", 4, 0x10, 300 + 20},
      {"v2.4 without footer", 4, 0x00, 300 + 10},
      {"v2.3 with the footer bit", 3, 0x10, 300 + 10},
  };
  for (const Case& c : cases) {
    std::string file = Id3v2Header(c.major, c.flags, 300);
    // Fills the tag with zeros up to the frame header. A skip that is 10 bytes off would find no
    // frame sync and fail to open.
    file.resize(c.skip, '\0');
    file += kMonoHeader + std::string(1000, 'm');
    vxMp3File f;
    ASSERT_TRUE(f.OpenImage(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size())))
        << c.what;
    // The 4 header bytes are not part of the data; they come separately, as the decoder prefix.
    EXPECT_EQ(f.GetSize(), 1000u) << c.what;
    EXPECT_EQ(f.GetDecoderPrefix(), kMonoHeader) << c.what;
    EXPECT_EQ(ReadAll(f), std::string(1000, 'm')) << c.what;
  }
}

TEST(Mp3File, HeaderFieldsAndTheId3v1Tag) {
  // The 128 bytes of the closing tag must not be played, so the data end after 500.
  std::string file = kMonoHeader + std::string(500, 'm') + "TAG" + std::string(125, 't');
  vxMp3File f;
  ASSERT_TRUE(f.OpenImage(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size())));
  const MPEGLAYER3WAVEFORMAT& m = f.GetMp3Format();
  EXPECT_EQ(m.wfx.wFormatTag, 0x55);
  EXPECT_EQ(m.wfx.nChannels, 1);
  EXPECT_EQ(m.wfx.nSamplesPerSec, 44100u);
  // 128000 bits per second are 16000 bytes.
  EXPECT_EQ(m.wfx.nAvgBytesPerSec, 16000u);
  EXPECT_EQ(m.wfx.nBlockAlign, 1);
  EXPECT_EQ(m.wfx.cbSize, 12);
  EXPECT_EQ(m.wID, 1);
  EXPECT_EQ(m.fdwFlags, 2u);
  // 144 * 128000 / 44100 is 417.96, rounded down.
  EXPECT_EQ(m.nBlockSize, 417);
  EXPECT_EQ(m.nFramesPerBlock, 1);
  EXPECT_EQ(m.nCodecDelay, 1393);
  EXPECT_EQ(ReadAll(f), std::string(500, 'm'));
  // As with wave files, Skip answers with the place in the file, here behind the 4 header bytes,
  // while GetCurrentPos counts from the first data byte.
  EXPECT_EQ(f.Skip(-10), 4 + 490);
  EXPECT_EQ(f.GetCurrentPos(), 490u);
  f.Reset();
  EXPECT_EQ(f.GetCurrentPos(), 0u);
}

TEST(Mp3File, Refusals) {
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
    const char* line;
  };
  const std::string body(400, 'm');
  // More than 128 bytes must be there, so 128 are refused and 129 open. In the third case the tag
  // takes 280 of 404 bytes and leaves 124, too few again. Of all the refusals, the layer bits
  // alone are logged.
  const Case cases[] = {
      {"128 bytes", kMonoHeader + std::string(124, 'm'), false, nullptr},
      {"129 bytes", kMonoHeader + std::string(125, 'm'), true, nullptr},
      {"tag reaching within 128 bytes of the end", Id3v2Header(3, 0, 400 - 10 - 120) + std::string(400 - 120 - 10, '\0') + kMonoHeader + std::string(120, 'm'), false, nullptr},
      {"ID without D3", "IXY" + body, false, nullptr},
      {"no frame sync", "\xFF\x07\x90\xC0" + body, false, nullptr},
      {"layer bits 0", "\xFF\xF9\x90\xC0" + body, false, "vxMp3File::Open MP3が無効なレイヤ"_sj},
      {"sample-rate index 3", "\xFF\xFB\x9C\xC0" + body, false, nullptr},
      {"bitrate index 15", "\xFF\xFB\xF0\xC0" + body, false, nullptr},
      {"RIFF file", MakeWave({}, body), false, nullptr},
  };
  for (const Case& c : cases) {
    ScopedRecordingLogger log;
    vxMp3File f;
    EXPECT_EQ(f.OpenImage(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), static_cast<std::uint32_t>(c.bytes.size())), c.opens)
        << c.what;
    if (c.line)
      EXPECT_TRUE(log.Contains(c.line)) << c.what;
    else
      EXPECT_TRUE(log.messages.empty()) << c.what;
  }
}

TEST(Mp3File, FreeFormatOpensWithByteRateZero) {
  // The header ends in zero bytes, so the length is given; without it the string would stop after
  // two.
  const std::string file = std::string("\xFF\xFB\x00\x00", 4) + std::string(300, 'm');
  vxMp3File f;
  ASSERT_TRUE(f.OpenImage(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size())));
  // Bitrate index 0 means the header names no rate. The file opens all the same, and the byte rate
  // and the block size, which follow from the rate, are both 0.
  EXPECT_EQ(f.GetFormat()->nAvgBytesPerSec, 0u);
  EXPECT_EQ(f.GetMp3Format().nBlockSize, 0);
  EXPECT_EQ(f.GetFormat()->nChannels, 2);
}

class Mp3FileOnDisk : public FileFixture {};

TEST_F(Mp3FileOnDisk, LooseFilesOnly) {
  const std::string file = kMonoHeader + std::string(300, 'm');
  Put("a.mp3", file);
  Put("bgm.dat", BuildArchive(3, {{"b.mp3", file}}));
  vxMp3File f;
  EXPECT_TRUE(f.Open("a.mp3"));
  EXPECT_EQ(f.GetSize(), 300u);
  vxMp3File archived;
  // vxMmioFile reads wave files from archives and memory names; the MP3 source refuses both, even
  // with the same bytes that open as a loose file.
  EXPECT_FALSE(archived.Open("bgm/b.mp3"));
  const std::string view = RegisterMemoryView(file.data(), static_cast<std::uint32_t>(file.size()));
  vxMp3File memory;
  EXPECT_FALSE(memory.Open(view));
  UnregisterMemoryView(view);
  // The caller owns the source, so it goes straight into a unique_ptr. For the archived name below
  // the result is null and there is nothing to free.
  std::unique_ptr<CWaveSourceBase> source(OpenWaveSource("a.mp3"));
  ASSERT_NE(source, nullptr);
  EXPECT_NE(dynamic_cast<vxMp3File*>(source.get()), nullptr);
  EXPECT_EQ(OpenWaveSource("bgm/b.mp3"), nullptr);
}

}  // namespace
