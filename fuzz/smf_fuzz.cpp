// Any bytes as a Standard MIDI File: our reader checks them, and a song it
// accepts goes to a FluidSynth player, which renders 100 ms from the start
// and 100 ms from the middle of the song through our mixer.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/quiet_logger.h"
#include "platform/os/clock.h"
#include "sound/audio_backend.h"
#include "sound/midi_player.h"
#include "sound/midi_synth.h"
#include "sound/smf_reader.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  static ZVirtualClock clock;
  SetClock(&clock);
  static ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  static CSound device;  // opens the mixer's device
  static zvn::ZMidiSynth* synth = zvn::ZMidiSynth::Open(CMidiPlayer::FindSoundFont());
  auto song = std::make_shared<CSmfReader>();
  if (!song->Read(data, size) || !synth) return 0;
  const int owner = 0;
  for (int ms : {0, song->LengthMs() / 2}) {
    synth->Start(&owner, song, ms, true);
    clock.Advance(100);
    backend.Pull(4410);
    synth->IsPlaying(&owner);
    synth->PositionMs(&owner);
  }
  synth->Halt(&owner);
  return 0;
}
