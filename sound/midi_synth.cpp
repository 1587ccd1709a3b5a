#include "sound/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

#include "platform/error_logger.h"

namespace zvn {

namespace {

constexpr int kChannels = 16;
constexpr int kSynthBlock = 64;  // FluidSynth's block
// Quiet voices leave the reverb and chorus ringing for a while.
constexpr std::uint64_t kEffectTailFrames = 3 * kMixRate;

std::mutex g_MessageLock;
std::vector<std::string> g_Messages;

void KeepMessage(int, const char* message, void*) {
  std::lock_guard lock(g_MessageLock);
  if (g_Messages.size() < 64) g_Messages.emplace_back(message ? message : "");
}

void RouteFluidMessages() {
  static const bool routed = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) fluid_set_log_function(level, KeepMessage, nullptr);
    for (int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    return true;
  }();
  (void)routed;
}

// Made after the mixer, so gone before it.
std::unique_ptr<ZMidiSynth>& Instance() {
  SoundMixer();
  static std::unique_ptr<ZMidiSynth> synth;
  return synth;
}

}  // namespace

void ZMidiSynth::FlushMessages() {
  std::vector<std::string> messages;
  {
    std::lock_guard lock(g_MessageLock);
    messages.swap(g_Messages);
  }
  for (const std::string& m : messages) ErrorLogger().Out("FluidSynth: %s", m.c_str());
}

ZMidiSynth* ZMidiSynth::Current() { return Instance().get(); }

ZMidiSynth* ZMidiSynth::Open(const std::string& fontPath) {
  std::unique_ptr<ZMidiSynth>& synth = Instance();
  if (!synth) {
    auto made = std::unique_ptr<ZMidiSynth>(new ZMidiSynth);
    const bool created = made->Create();
    FlushMessages();
    if (!created) return nullptr;
    synth = std::move(made);
    SoundMixer().AddStream(synth.get(), kSynthLine);
  }
  if (synth->m_Font == fontPath) return synth.get();
  // Another font takes the place of the one loaded, once it has loaded.
  bool loaded = false;
  SoundMixer().Apply([&] {
    const int id = fluid_synth_sfload(synth->m_Synth, fontPath.c_str(), 1);
    if (id == FLUID_FAILED) return;
    if (synth->m_FontId >= 0) fluid_synth_sfunload(synth->m_Synth, synth->m_FontId, 1);
    synth->m_FontId = id;
    synth->m_Font = fontPath;
    loaded = true;
  });
  FlushMessages();
  return loaded ? synth.get() : nullptr;
}

bool ZMidiSynth::Create() {
  RouteFluidMessages();
  m_Settings = new_fluid_settings();
  if (!m_Settings) return false;
  fluid_settings_setnum(m_Settings, "synth.sample-rate", kMixRate);
  // Our mixer's lock guards every call, also the rendering.
  fluid_settings_setint(m_Settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(m_Settings, "synth.lock-memory", 0);
  fluid_settings_setstr(m_Settings, "player.timing-source", "sample");
  // A one-shot song's last notes ring out after its end.
  fluid_settings_setint(m_Settings, "player.reset-synth", 0);
  m_Synth = new_fluid_synth(m_Settings);
  return m_Synth != nullptr;
}

ZMidiSynth::~ZMidiSynth() {
  SoundMixer().RemoveStream(this);
  DeletePlayer();
  if (m_Synth) delete_fluid_synth(m_Synth);
  if (m_Settings) delete_fluid_settings(m_Settings);
}

bool ZMidiSynth::StartPlayer(std::int64_t tick) {
  DeletePlayer();
  m_Player = new_fluid_player(m_Synth);
  if (!m_Player) return false;
  const std::vector<std::uint8_t>& bytes = m_Song->SynthBytes();
  bool ok = fluid_player_add_mem(m_Player, bytes.data(), bytes.size()) == FLUID_OK;
  if (ok && m_Song->SynthTempo() > 0)
    ok = fluid_player_set_tempo(m_Player, FLUID_PLAYER_TEMPO_EXTERNAL_MIDI, m_Song->SynthTempo()) == FLUID_OK;
  if (ok && tick > 0) ok = fluid_player_seek(m_Player, static_cast<int>(tick)) == FLUID_OK;
  if (ok) ok = fluid_player_play(m_Player) == FLUID_OK;
  if (!ok) DeletePlayer();
  return ok;
}

void ZMidiSynth::DeletePlayer() {
  if (!m_Player) return;
  fluid_player_stop(m_Player);
  delete_fluid_player(m_Player);
  m_Player = nullptr;
}

void ZMidiSynth::Reset() {
  // The reset clears the channels and the effects; only then does turning
  // every sound off stop the voices already released too.
  fluid_synth_system_reset(m_Synth);
  fluid_synth_all_sounds_off(m_Synth, -1);
  // What FluidSynth rendered ahead of this sample is the old sound: the
  // reset holds from its next block on.
  if (m_BlockPhase != 0) {
    float scratch[2][kSynthBlock];
    fluid_synth_write_float(m_Synth, kSynthBlock - m_BlockPhase, scratch[0], 0, 1, scratch[1], 0, 1);
    m_BlockPhase = 0;
  }
}

bool ZMidiSynth::Start(const void* owner, std::shared_ptr<const CSmfReader> song, int ms, bool loop) {
  bool ok = false;
  SoundMixer().Apply([&] {
    Reset();
    m_Owner = owner;
    m_Song = std::move(song);
    m_End = m_Song->LengthFrames(kMixRate);
    m_Frame = std::min<std::uint64_t>(m_End, std::uint64_t(std::max(ms, 0)) * kMixRate / 1000);
    m_Loop = loop;
    ok = StartPlayer(m_Song->MicrosecondsToTick(std::int64_t{std::max(ms, 0)} * 1000));
    m_Playing = ok;
    m_Quiet = !ok;
    m_IdleFrames = 0;
  });
  FlushMessages();
  return ok;
}

void ZMidiSynth::Halt(const void* owner) {
  SoundMixer().Apply([&] {
    if (m_Owner != owner) return;
    DeletePlayer();
    Reset();
    m_Playing = false;
    m_Quiet = true;
  });
  FlushMessages();
}

void ZMidiSynth::SetLoop(const void* owner, bool loop) {
  SoundMixer().Apply([&] {
    if (m_Owner == owner) m_Loop = loop;
  });
}

bool ZMidiSynth::IsPlaying(const void* owner) {
  bool playing = false;
  SoundMixer().Apply([&] { playing = m_Owner == owner && m_Playing; });
  FlushMessages();
  return playing;
}

int ZMidiSynth::PositionMs(const void* owner) {
  int ms = -1;
  SoundMixer().Apply([&] {
    if (m_Owner == owner) ms = static_cast<int>(m_Frame * 1000 / kMixRate);
  });
  return ms;
}

void ZMidiSynth::Render(float* stereo, int frames) {
  int done = 0;
  while (done < frames && !m_Quiet) {
    int n = frames - done;
    if (m_Playing) n = static_cast<int>(std::min<std::uint64_t>(n, m_End - m_Frame));
    if (n > 0) {
      RenderSynth(stereo + 2 * done, n);
      done += n;
      if (m_Playing) m_Frame += n;
    }
    if (m_Playing && m_Frame >= m_End) {
      // The song's end, at the sample of its last tick. Notes still held
      // are released as by their note-offs.
      fluid_synth_all_notes_off(m_Synth, -1);
      // A song shorter than a block would start a player at every sample.
      if (m_Loop && m_End >= kSynthBlock) {
        for (int ch = 0; ch < kChannels; ++ch) fluid_synth_cc(m_Synth, ch, 121, 0);  // reset controllers
        m_Frame = 0;
        m_Playing = StartPlayer(0);
      } else {
        DeletePlayer();
        m_Playing = false;
      }
    }
    if (!m_Playing) {
      m_IdleFrames = fluid_synth_get_active_voice_count(m_Synth) > 0 ? 0 : m_IdleFrames + n;
      if (m_IdleFrames >= kEffectTailFrames) {
        Reset();
        m_Quiet = true;
      }
    }
  }
}

// FluidSynth runs its player once per call that renders new blocks, for
// all of them: asking for one block at a time keeps the player's events on
// the block they fall in.
void ZMidiSynth::RenderSynth(float* stereo, int frames) {
  float left[kSynthBlock];
  float right[kSynthBlock];
  while (frames > 0) {
    const int n = std::min(frames, kSynthBlock - m_BlockPhase);
    fluid_synth_write_float(m_Synth, n, left, 0, 1, right, 0, 1);
    for (int i = 0; i < n; ++i) {
      stereo[2 * i] += left[i] * 32768.0f;
      stereo[2 * i + 1] += right[i] * 32768.0f;
    }
    m_BlockPhase = (m_BlockPhase + n) % kSynthBlock;
    stereo += 2 * n;
    frames -= n;
  }
}

}  // namespace zvn
