/*
 * Tries each kind of reader in turn on a name and returns the first whose Open succeeds; one that
 * refuses is released before the next is made.
 */
#include "sound/pcm_reader.h"

#include "platform/error_logger.h"
#include "platform/sj.h"

CPCMReaderBase* CPCMReaderFactory::CreateReader(const std::string& name) {
  CPCMReaderBase* (*const makers[])() = {CreateOggPCMReader, CreateRawWave, CreateDirectShowPCMReader,
                                         CreateACMtoPCM};
  for (auto make : makers) {
    CPCMReaderBase* reader = make();
    if (reader && reader->Open(name)) return reader;
    if (reader) reader->Release();
  }
  ErrorLogger().Out("%s%s", "CPCMReaderFactory::CreateReader Openできない-"_sj, name.c_str());
  return nullptr;
}
