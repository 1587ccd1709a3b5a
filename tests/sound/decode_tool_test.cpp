// End to end: a generated game folder holds one sound of each format, loose
// and in a folder archive; zvn_decode turns each name into a WAVE file with
// the factory's reader, which must hold the reference PCM.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/archive_builder.h"
#include "platform/file_fixture.h"
#include "testing/sound_encoders.h"

#ifdef ZVN_DECODE_TOOL

namespace {

using namespace zvn::testing;

class DecodeTool : public FileFixture {
 protected:
  // Runs the tool; its standard output, with the WAVE it wrote in wave.
  std::string Run(const std::string& name, std::string& wave) {
    const std::string out = m_Root + "/out.wav";
    std::remove(out.c_str());
    const std::string command = std::string(ZVN_DECODE_TOOL) + " '" + m_Root + "' '" + name + "' '" + out + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    std::string text;
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) text += buf;
    if (p) pclose(p);
    wave = Slurp(out);
    return text;
  }
};

TEST_F(DecodeTool, EveryFormatLooseAndArchived) {
  const auto mono = Tone(1, 22050, 0.4), stereo = Tone(2, 44100, 0.4);
  const std::string ogg = EncodeOgg(stereo, 2, 44100, 0.4f);
  const Encoded ima = EncodeWithFfmpeg("adpcm_ima_wav", mono, 1, 22050);
  const Encoded ms = EncodeWithFfmpeg("adpcm_ms", mono, 1, 22050);
  const Encoded mp3 = EncodeWithFfmpeg("libmp3lame", stereo, 2, 44100, 192000);
  const Encoded alaw = EncodeWithFfmpeg("pcm_alaw", mono, 1, 22050);
  const std::string pcmWave = MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), PcmBytes(stereo));
  const std::string imaWave = MakeWave(ima.format, ima.data), msWave = MakeWave(ms.format, ms.data);
  const std::string alawWave = MakeWave(alaw.format, alaw.data), mp3Wave = MakeWave(mp3.format, mp3.data);
  Put("bgm/a.ogg", ogg);
  Put(U8(u8"se/効果.wav"), pcmWave);
  Put("se/ima.wav", imaWave);
  Put("se/ms.wav", msWave);
  Put("se/alaw.wav", alawWave);
  Put("bgm/b.mp3", mp3.data);
  Put("voice.dat", BuildArchive(3, {{"a.ogg", ogg},
                                    {"pcm.wav", pcmWave, true},
                                    {"ima.wav", imaWave},
                                    {"ms.wav", msWave},
                                    {"alaw.wav", alawWave},
                                    {"mp3.wav", mp3Wave},
                                    {"b.mp3", mp3.data}}));
  const std::string oggPcm = DecodeOggDirectly(ogg), mp3Pcm = DecodeMp3Directly(mp3.data);
  const std::string imaPcm = DecodeBlocksDirectly(ima.format, ima.data), msPcm = DecodeBlocksDirectly(ms.format, ms.data);
  const std::string alawPcm = DecodeBlocksDirectly(alaw.format, alaw.data);
  struct Case {
    std::string name;
    const char* reader;  // as printed; null: refused
    const std::string* pcm;
    std::size_t block;  // 0: byte for byte; else up to the last whole block
  };
  const std::string stereoPcm = PcmBytes(stereo);
  const Case cases[] = {
      {"bgm/a.ogg", "COggPCMReader", &oggPcm, 0},
      {"voice/a.ogg", "COggPCMReader", &oggPcm, 0},
      {U8(u8"se/効果.wav"), "CvxRawWave", &stereoPcm, 0},
      {"voice/pcm.wav", "CvxRawWave", &stereoPcm, 0},
      {"se/ima.wav", "CDirectShowPCMReader", &imaPcm, 2041 * 2},
      {"voice/ima.wav", "vxACMtoPCM", &imaPcm, 0},
      {"se/ms.wav", "CDirectShowPCMReader", &msPcm, 2036 * 2},
      {"voice/ms.wav", "vxACMtoPCM", &msPcm, 0},
      {"se/alaw.wav", "CDirectShowPCMReader", &alawPcm, 2},
      {"voice/alaw.wav", "vxACMtoPCM", &alawPcm, 0},
      {"bgm/b.mp3", "vxACMtoPCM", &mp3Pcm, 0},
      {"voice/mp3.wav", "vxACMtoPCM", &mp3Pcm, 0},
      {"voice/b.mp3", nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    std::string wave;
    const std::string printed = Run(c.name, wave);
    if (!c.reader) {
      EXPECT_NE(printed.find("CPCMReaderFactory::CreateReader"), std::string::npos) << c.name << ": " << printed;
      EXPECT_TRUE(wave.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(printed, std::string(c.reader) + "\n") << c.name;
    ASSERT_GT(wave.size(), 44u) << c.name;
    EXPECT_EQ(wave.compare(0, 4, "RIFF"), 0) << c.name;
    const std::string pcm = wave.substr(44);
    if (c.block == 0) {
      EXPECT_TRUE(pcm == *c.pcm) << c.name << ": " << pcm.size() << " bytes, want " << c.pcm->size();
    } else {
      const std::size_t n = std::min(pcm.size(), c.pcm->size()) / c.block * c.block;
      EXPECT_GT(n, 0u) << c.name;
      EXPECT_EQ(pcm.compare(0, n, *c.pcm, 0, n), 0) << c.name;
    }
  }
}

}  // namespace

#endif
