// End to end: a generated game folder holds one sound of each format, loose
// and in a folder archive; zvn_decode turns each name into a WAVE file with
// the factory's reader, which must hold the reference PCM byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/archive_builder.h"
#include "platform/file_fixture.h"
#include "testing/sound_encoders.h"

#ifdef ZVN_DECODE_TOOL

namespace {

using namespace zvn::testing;

// Each test works in the fixture's own folder, m_Root, which serves the tool as the game folder
// and also receives its output file.
class DecodeTool : public FileFixture {
 protected:
  // Runs the tool; its standard output, with the WAVE it wrote in wave.
  std::string Run(const std::string& name, std::string& wave) {
    const std::string out = m_Root + "/out.wav";
    // Each case writes to the same out.wav, so a leftover from the case before would make a
    // refused sound look decoded.
    std::remove(out.c_str());
    // The single quotes pass a name with spaces or Japanese bytes as one word, so a name must not
    // contain a quote itself. Error output is merged in, and one stray line there fails the exact
    // match on the reader's name.
    const std::string command = std::string(ZVN_DECODE_TOOL) + " '" + m_Root + "' '" + name + "' '" + out + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    std::string text;
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) text += buf;
    // pclose waits for the tool to exit, so the WAVE is complete before it is read.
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
  // voice.dat is reached through names that start with "voice/". The MP3 data goes in twice, once
  // inside a WAVE and once bare, because the two are treated differently.
  Put("voice.dat", BuildArchive(3, {{"a.ogg", ogg},
                                    {"pcm.wav", pcmWave, true},
                                    {"ima.wav", imaWave},
                                    {"ms.wav", msWave},
                                    {"alaw.wav", alawWave},
                                    {"mp3.wav", mp3Wave},
                                    {"b.mp3", mp3.data}}));
  // The lossy formats don't give the tone back exactly, so their reference is a direct decode of
  // the same encoded bytes. Only the plain PCM file is compared with the tone itself.
  const std::string oggPcm = DecodeOggDirectly(ogg), mp3Pcm = DecodeMp3Directly(mp3.data);
  const std::string imaPcm = DecodeBlocksDirectly(ima.format, ima.data), msPcm = DecodeBlocksDirectly(ms.format, ms.data);
  const std::string alawPcm = DecodeBlocksDirectly(alaw.format, alaw.data);
  struct Case {
    std::string name;
    const char* reader;  // as printed; null: refused
    const std::string* pcm;
  };
  const std::string stereoPcm = PcmBytes(stereo);
  // The reader depends on the place as well as the format: ima.wav goes to CDirectShowPCMReader
  // when loose and to vxACMtoPCM when archived, yet both must give the same PCM. A bare MP3 plays
  // loose but is refused in the archive.
  const Case cases[] = {
      {"bgm/a.ogg", "COggPCMReader", &oggPcm},
      {"voice/a.ogg", "COggPCMReader", &oggPcm},
      {U8(u8"se/効果.wav"), "CvxRawWave", &stereoPcm},
      {"voice/pcm.wav", "CvxRawWave", &stereoPcm},
      {"se/ima.wav", "CDirectShowPCMReader", &imaPcm},
      {"voice/ima.wav", "vxACMtoPCM", &imaPcm},
      {"se/ms.wav", "CDirectShowPCMReader", &msPcm},
      {"voice/ms.wav", "vxACMtoPCM", &msPcm},
      {"se/alaw.wav", "CDirectShowPCMReader", &alawPcm},
      {"voice/alaw.wav", "vxACMtoPCM", &alawPcm},
      {"bgm/b.mp3", "vxACMtoPCM", &mp3Pcm},
      {"voice/mp3.wav", "vxACMtoPCM", &mp3Pcm},
      {"voice/b.mp3", nullptr, nullptr},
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
    // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data chunk's
    // head. The assertion stops the test before substr could throw on a shorter file.
    ASSERT_GT(wave.size(), 44u) << c.name;
    EXPECT_EQ(wave.compare(0, 4, "RIFF"), 0) << c.name;
    const std::string pcm = wave.substr(44);
    // Comparing inside EXPECT_TRUE reports the two sizes on failure instead of dumping binary
    // strings.
    EXPECT_TRUE(pcm == *c.pcm) << c.name << ": " << pcm.size() << " bytes, want " << c.pcm->size();
  }
}

}  // namespace

#endif
