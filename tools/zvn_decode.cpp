// zvn_decode GAME NAME OUT: decodes the sound NAME (a game-data name, loose
// or inside a folder archive of the game folder GAME) with the reader the
// engine's factory picks, writes its PCM to the WAVE file OUT and prints
// the reader's class. Exit 1 when no reader takes the file (its error line
// goes to stderr), 2 on bad arguments or when OUT cannot be written.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "sound/acm_to_pcm.h"
#include "sound/direct_show_pcm_reader.h"
#include "sound/ogg_pcm_reader.h"
#include "sound/pcm_reader.h"
#include "sound/raw_wave.h"

namespace {

const char* ClassName(CPCMReaderBase* r) {
  if (dynamic_cast<COggPCMReader*>(r)) return "COggPCMReader";
  if (dynamic_cast<CvxRawWave*>(r)) return "CvxRawWave";
  if (dynamic_cast<CDirectShowPCMReader*>(r)) return "CDirectShowPCMReader";
  if (dynamic_cast<vxACMtoPCM*>(r)) return "vxACMtoPCM";
  return "?";
}

void Put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8 & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zvn_decode GAME NAME OUT\n");
    return 2;
  }
  SetBaseFolder(argv[1]);
  CPCMReaderFactory factory;
  // Names on the command line are UTF-8; the engine's are CP932.
  ZPCMReaderPtr reader(factory.CreateReader(zvn::Utf8ToCp932(argv[2])));
  if (!reader) {
    std::fprintf(stderr, "%s\n", zvn::Cp932ToUtf8(ErrorLogger().GetLastMessage()).c_str());
    return 1;
  }
  reader->SetLoopMode(false);
  const WAVEFORMATEX f = *reader->GetFormat();
  std::vector<char> pcm(reader->GetPCMLength());
  if (!pcm.empty()) reader->Read(pcm.data(), static_cast<std::uint32_t>(pcm.size()));
  std::string wave = "RIFF";
  Put32(wave, static_cast<std::uint32_t>(36 + pcm.size()));
  wave += "WAVEfmt ";
  Put32(wave, 16);
  Put16(wave, f.wFormatTag);
  Put16(wave, f.nChannels);
  Put32(wave, f.nSamplesPerSec);
  Put32(wave, f.nAvgBytesPerSec);
  Put16(wave, f.nBlockAlign);
  Put16(wave, f.wBitsPerSample);
  wave += "data";
  Put32(wave, static_cast<std::uint32_t>(pcm.size()));
  wave.append(pcm.begin(), pcm.end());
  std::FILE* out = std::fopen(argv[3], "wb");
  bool written = out && std::fwrite(wave.data(), 1, wave.size(), out) == wave.size();
  if (out && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "zvn_decode: cannot write %s\n", argv[3]);
    return 2;
  }
  std::printf("%s\n", ClassName(reader.get()));
  return 0;
}
