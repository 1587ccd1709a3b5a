/*
 * Paces frames by sleeping whole milliseconds while carrying the fraction of the period, and works
 * out the last frame's duration. The manager owns its timer from Init to Release and does no
 * waiting without one. In a frame, Wait comes before EndFrame, which reads the frame time that
 * Wait has moved on.
 */
#include "platform/os/frame_timer.h"

#include "platform/os/clock.h"

namespace {

// A frame longer than this counts as one normal period, so a stall never
// makes animations, waits or fades jump.
constexpr std::uint32_t kLongestFrame = 200;

}  // namespace

void CFrameTimer::SetFPS(int fps) {
  m_FPS = fps;
  if (fps <= 0) return;
  m_Period = 65536000u / static_cast<std::uint32_t>(fps);
  m_Accumulator = 0;
  m_LastFrameTime = m_ResetTime = GetTime();
}

void CFrameTimer::SetInterval(std::uint32_t ms) {
  if (ms == 0) ms = 1;
  m_Period = ms * 65536u;
  m_Accumulator = 0;
  m_FPS = static_cast<int>(1000u / ms);
  m_LastFrameTime = m_ResetTime = GetTime();
}

std::uint32_t CFrameTimer::Wait() {
  std::uint32_t now = GetTime();
  // Only the fraction is carried over. At 60 fps the period is 1092266, so the first frame lasts
  // 16 ms and leaves 43690, and the second lasts 17.
  m_Accumulator = (m_Accumulator & 0xFFFFu) + m_Period;
  std::uint32_t length = m_Accumulator >> 16;
  std::uint32_t passed = now - m_LastFrameTime;
  std::uint32_t boundary = now;
  if (passed < length) {
    Clock().Sleep(length - passed);
    boundary = m_LastFrameTime + length;
  }
  m_LastFrameTime = boundary;
  return boundary;
}

void ZFrameRateManager::Init() {
  m_Timer = std::make_unique<CFrameTimer>();
  Recompute();
}

void ZFrameRateManager::Release() { m_Timer.reset(); }

void ZFrameRateManager::SetFPS(int fps) {
  if (fps <= 0) return;
  SetPeriod(1000u / static_cast<std::uint32_t>(fps));
}

void ZFrameRateManager::SetPeriod(std::uint32_t ms) {
  m_NormalPeriod = ms;
  Recompute();
}

void ZFrameRateManager::UseAlternatePeriod(bool on) {
  m_UseAlternate = on;
  Recompute();
}

void ZFrameRateManager::Recompute() {
  std::uint32_t p = GetFramePeriod();
  // This and the timer's elapsed time restart together, since EndFrame subtracts one from the
  // other.
  m_LastElapsed = 0;
  m_ElapsedTime = p;
  if (!m_Timer) return;
  m_Timer->SetInterval(p);
  m_Timer->ResetElapsed();
}

void ZFrameRateManager::Wait() {
  if (m_Timer) m_Timer->Wait();
}

void ZFrameRateManager::EndFrame() {
  if (!m_Timer) return;
  std::uint32_t r = m_Timer->GetElapsed();
  if (m_UseAlternate) {
    m_LastElapsed = r;
    m_ElapsedTime = m_AlternatePeriod;
    return;
  }
  m_ElapsedTime = r - m_LastElapsed;
  m_LastElapsed = r;
  if (m_ElapsedTime > kLongestFrame) m_ElapsedTime = m_NormalPeriod;
}
