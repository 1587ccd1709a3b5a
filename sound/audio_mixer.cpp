/*
 * Sets volume, balance and mute of the mixer lines and fades lines or single sounds to silence.
 * CAudioMixer remembers each line's values in m_Stored; Close puts them back, and line fades scale
 * them rather than the current values, so that steps do not compound. The faders work out the
 * volume from the time elapsed at each OnIdle, so an irregular idle rate does not change a fade's
 * length. Each ends its idle task on the first pass that finds nothing fading.
 */
#include "sound/audio_mixer.h"

#include <algorithm>

#include "platform/os/muldiv.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"

namespace {

constexpr int kSilence = -10000;

bool IsLine(int line) { return line >= 0 && line < zvn::kMixerLines; }

// A line changes at the sample of the clock reading, as every command to
// the mixer does.
void SetLine(int line, unsigned first, unsigned second) {
  zvn::SoundMixer().Apply([&] {
    zvn::MixerLine(line).left = first;
    zvn::MixerLine(line).right = second;
  });
}

}  // namespace

// ---- CAudioMixer

int CAudioMixer::Open() {
  // Closing first puts the lines back, so opening twice stores the original values and not the
  // changed ones. m_Open must be set before the two Store calls, which refuse while it is false.
  Close();
  m_Open = true;
  StoreVolumes();
  StoreMutes();
  return 0;
}

int CAudioMixer::Close() {
  if (!m_Open) return 0;
  for (int line = 0; line < zvn::kMixerLines; ++line) {
    RestoreVolume(line);
    RestoreMute(line);
  }
  // Cleared last, because RestoreVolume does nothing once it is false.
  m_Open = false;
  return 0;
}

int CAudioMixer::SetVolume(int line, int volume, int balance) {
  if (!IsLine(line)) return -1;
  // The balance lowers one side and leaves the other at volume: 60000 with balance 0x4000 gives
  // 60000 and 30000. The clamps also keep the products within an int, the largest being 0x8000 *
  // 0xFFFF = 2147450880.
  volume = std::clamp(volume, 0, 0xFFFF);
  balance = std::clamp(balance, -0x7FFF, 0x8000);
  unsigned first = static_cast<unsigned>(volume);
  unsigned second = first;
  if (balance < 0)
    first = static_cast<unsigned>(volume * (balance + 0x7FFF) / 0x7FFF);
  else
    second = static_cast<unsigned>((0x8000 - balance) * volume >> 15);
  SetLine(line, first, second);
  return 0;
}

namespace {

// The louder side and the balance of two side values.
void VolumeAndBalance(int f, int s, int& volume, int& balance) {
  // Undoes SetVolume: sides 60000 and 30000 give volume 60000 and balance 0x8000 - 0x4000 =
  // 0x4000. Two silent sides hold no balance and would divide by zero, so they give 0 and 0.
  if (f == 0 && s == 0) {
    volume = balance = 0;
  } else if (f < s) {
    balance = MulDiv(0x7FFF, f, s) - 0x7FFF;
    volume = s;
  } else {
    balance = 0x8000 - MulDiv(0x8000, s, f);
    volume = f;
  }
}

}  // namespace

int CAudioMixer::GetVolume(int line, int& volume, int& balance) {
  if (!IsLine(line)) return -1;
  VolumeAndBalance(static_cast<int>(zvn::MixerLine(line).left.load()),
                   static_cast<int>(zvn::MixerLine(line).right.load()), volume, balance);
  return 0;
}

int CAudioMixer::SetVolumeRate(int line, double rate, int offset) {
  if (!IsLine(line)) return -1;
  int volume = 0;
  int balance = 0;
  VolumeAndBalance(static_cast<int>(m_Stored[line].first), static_cast<int>(m_Stored[line].second), volume,
                   balance);
  return SetVolume(line, static_cast<int>(volume * rate), offset + balance);
}

int CAudioMixer::RestoreVolume(int line) {
  if (!m_Open) return 1;
  if (!IsLine(line)) return -1;
  SetLine(line, m_Stored[line].first, m_Stored[line].second);
  return 0;
}

int CAudioMixer::SetMute(int line, bool on) {
  if (!IsLine(line)) return -1;
  zvn::SoundMixer().Apply([&] { zvn::MixerLine(line).mute = on; });
  return 0;
}

int CAudioMixer::GetMute(int line, bool& on) {
  if (!IsLine(line)) return -1;
  on = zvn::MixerLine(line).mute;
  return 0;
}

int CAudioMixer::RestoreMute(int line) {
  if (!IsLine(line)) return -1;
  return SetMute(line, m_Stored[line].mute);
}

// Replaces the values that RestoreVolume, Close and line fades go back to.
int CAudioMixer::StoreVolumes() {
  if (!m_Open) return 1;
  for (int line = 0; line < zvn::kMixerLines; ++line) {
    m_Stored[line].first = zvn::MixerLine(line).left;
    m_Stored[line].second = zvn::MixerLine(line).right;
  }
  return 0;
}

int CAudioMixer::StoreMutes() {
  if (!m_Open) return 1;
  for (int line = 0; line < zvn::kMixerLines; ++line) m_Stored[line].mute = zvn::MixerLine(line).mute;
  return 0;
}

// ---- CSoundFader

CSoundFader::~CSoundFader() {
  // The idle task ends first so that no further step can run. Stop then still sets the target's
  // volume, so the target must be alive or null here.
  CIdleTask::Stop();
  Stop();
}

int CSoundFader::FadeOut(int ms) {
  m_Watch.Reset();
  m_Duration = static_cast<unsigned>(std::max(ms, 0));
  m_FadeOut = true;
  OnIdle();
  if (!IsRunning()) Start();
  return 0;
}

// Only clears the flag and restores the level; the next OnIdle ends the idle task.
void CSoundFader::Stop() {
  m_FadeOut = false;
  if (target) target->SetVolume(level);
}

void CSoundFader::OnIdle() {
  if (!m_FadeOut) {
    // Named in full because this class's own Stop hides it and would bring the volume back to
    // level.
    CIdleTask::Stop();
    return;
  }
  // A fade of no time is over at once (it would divide 0 by 0).
  double v = kSilence - 1;
  // Runs in a straight line from level to -10000: from -2000, halfway through, 0.5 * (2000 -
  // 10000) - 2000 = -6000.
  if (m_Duration > 0) v = m_Watch.GetTime() / static_cast<double>(m_Duration) * (-level - 10000) + level;
  int volume = static_cast<int>(v);
  if (v < kSilence) {
    m_FadeOut = false;
    volume = kSilence;
  }
  if (target) target->SetVolume(volume);
}

// ---- CMixerFader

void CMixerFader::FadeOutLine(int line, int ms) {
  if (!IsLine(line)) return;
  m_Lines[line].watch.Reset();
  m_Lines[line].duration = ms;
  m_Lines[line].fadeOut = true;
  OnIdle();
  if (!IsRunning()) Start();
}

// The idle task is left running for other lines; OnIdle ends it once none is fading.
void CMixerFader::StopLine(int line) {
  if (!IsLine(line)) return;
  m_Lines[line].fadeOut = false;
  m_Mixer.RestoreVolume(line);
}

bool CMixerFader::IsFading(int line) const { return IsLine(line) && m_Lines[line].fadeOut; }

void CMixerFader::OnIdle() {
  if (!m_Mixer.IsOpened()) return;
  bool idle = true;
  for (int line = 0; line < zvn::kMixerLines; ++line) {
    CMixerFaderLine& l = m_Lines[line];
    if (!l.fadeOut) continue;
    idle = false;
    // A fade of no time is over at once.
    double c = l.duration > 0 ? l.watch.GetTime() / static_cast<double>(l.duration) : 1.0;
    // Capped so that the last step sets exactly 0 and never a negative rate. At 500 of 2000 ms, c
    // is 0.25 and the line stands at 75% of its stored volume.
    if (c > 1.0 || l.duration <= 0) {
      c = 1.0;
      l.fadeOut = false;
    }
    m_Mixer.SetVolumeRate(line, 1.0 - c, 0);
  }
  if (idle) CIdleTask::Stop();
}
