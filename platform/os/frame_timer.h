// Frame pacing: the 16.16 fixed-point frame timer and the engine's frame-rate
// manager with its frame period and the elapsed time of the last frame.
#pragma once

#include <cstdint>
#include <memory>

class CFrameTimer {
 public:
  CFrameTimer() { SetFPS(60); }
  void SetFPS(int fps);
  void SetInterval(std::uint32_t ms);
  // Sleeps to the next frame boundary; a late frame is not caught up.
  std::uint32_t Wait();
  void ResetElapsed() { m_ResetTime = m_LastFrameTime; }
  std::uint32_t GetElapsed() const { return m_LastFrameTime - m_ResetTime; }

  int GetFPS() const { return m_FPS; }
  std::uint32_t GetPeriod() const { return m_Period; }

 private:
  int m_FPS = 0;
  std::uint32_t m_Period = 0;  // ms * 65536
  std::uint32_t m_LastFrameTime = 0;
  std::uint32_t m_Accumulator = 0;
  std::uint32_t m_ResetTime = 0;
};

class ZFrameRateManager {
 public:
  void Init();
  void Release();
  void SetFPS(int fps);
  void SetPeriod(std::uint32_t ms);
  void UseAlternatePeriod(bool on);
  std::uint32_t GetFramePeriod() const { return m_UseAlternate ? m_AlternatePeriod : m_NormalPeriod; }
  void Recompute();
  void Wait();
  void EndFrame();
  // The elapsed time of the last drawn frame in ms.
  std::uint32_t GetElapsedTime() const { return m_ElapsedTime; }

 private:
  bool m_UseAlternate = false;
  std::uint32_t m_NormalPeriod = 50;
  std::uint32_t m_AlternatePeriod = 50;
  std::uint32_t m_LastElapsed = 0;
  std::uint32_t m_ElapsedTime = 0;
  std::unique_ptr<CFrameTimer> m_Timer;
};
