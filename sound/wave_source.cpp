/*
 * Creates the concrete wave sources with new, so the caller owns the result; one that fails to
 * open is deleted before the next is tried.
 */
#include "sound/wave_source.h"

#include "sound/mmio_file.h"
#include "sound/mp3_file.h"

CWaveSourceBase* CreateMmioFile() { return new vxMmioFile; }
CWaveSourceBase* CreateMp3File() { return new vxMp3File; }

CWaveSourceBase* OpenWaveSource(const std::string& name) {
  CWaveSourceBase* source = CreateMmioFile();
  if (source->Open(name)) return source;
  delete source;
  source = CreateMp3File();
  if (source->Open(name)) return source;
  delete source;
  return nullptr;
}
