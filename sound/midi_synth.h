// The process's one FluidSynth synthesizer, rendered as one stream of our
// mixer under the synth line at the mixer's rate; FluidSynth runs no audio
// driver of its own. It plays one song at a time for the device that
// started it, on a FluidSynth player timed by the samples it renders, so on
// the virtual clock a song plays the same on every run. The end of a song
// is found here, at the sample of its last tick: a looping song starts
// again from 0 there and a one-shot song stops.
//
// Every operation takes effect at the mixer's sample of the clock reading.
// FluidSynth's messages go to our error logger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/smf_reader.h"
#include "sound/sound_mixer.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace zvn {

class ZMidiSynth : public ZAudioStream {
 public:
  // The synthesizer with the sound font at path loaded: made once, the
  // font loaded once (another font replaces it once that one has loaded);
  // null when the font does not load.
  static ZMidiSynth* Open(const std::string& fontPath);
  // The one opened last; null before.
  static ZMidiSynth* Current();
  ~ZMidiSynth() override;
  ZMidiSynth(const ZMidiSynth&) = delete;
  ZMidiSynth& operator=(const ZMidiSynth&) = delete;

  // Starts song from ms for owner, in place of any song playing; false when
  // FluidSynth refuses the player.
  bool Start(const void* owner, std::shared_ptr<const CSmfReader> song, int ms, bool loop);
  // Stops owner's song and silences every note at once.
  void Halt(const void* owner);
  // Read at the next end of owner's song.
  void SetLoop(const void* owner, bool loop);
  // Owner's song plays (it has not reached its end once, or it loops).
  bool IsPlaying(const void* owner);
  // Owner's song's position in ms; -1 when another song has the synth.
  int PositionMs(const void* owner);

  void Render(float* stereo, int frames) override;

  // FluidSynth's messages kept since the last call, for the error logger
  // (the mixing thread never writes the log itself).
  static void FlushMessages();

 private:
  ZMidiSynth() = default;
  bool Create();
  bool StartPlayer(std::int64_t tick);
  void DeletePlayer();
  // Silences everything at once and resets every channel.
  void Reset();
  void RenderSynth(float* stereo, int frames);

  _fluid_hashtable_t* m_Settings = nullptr;
  _fluid_synth_t* m_Synth = nullptr;
  _fluid_player_t* m_Player = nullptr;
  std::string m_Font;
  int m_FontId = -1;
  const void* m_Owner = nullptr;
  std::shared_ptr<const CSmfReader> m_Song;
  std::uint64_t m_Frame = 0;  // of the song, from its start
  std::uint64_t m_End = 0;
  bool m_Loop = false;
  bool m_Playing = false;
  // Nothing sounds: after a reset, or once every voice has been quiet long
  // enough for the effects to die away; rendering then stops.
  bool m_Quiet = true;
  std::uint64_t m_IdleFrames = 0;
  int m_BlockPhase = 0;  // frames into FluidSynth's current block
};

}  // namespace zvn
