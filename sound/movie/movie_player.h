// The player the layer manager holds: it forwards to the back-buffer player.
#pragma once

#include <memory>

#include "sound/movie/movie_base.h"

// Calls and results pass through unchanged, so the inner player's rules hold here too: SetScreen
// comes before Open, and GetCurrentPos and GetLength give -1 while nothing is open. Users of this
// header see only the ZMovieBase interface.
class ZMoviePlayer : public ZMovieBase {
 public:
  ZMoviePlayer();
  ~ZMoviePlayer() override;

  void SetScreen(CDIBDraw* screen, void* owner) override { m_Player->SetScreen(screen, owner); }
  bool Open(const std::string& fileName, int fitMode) override { return m_Player->Open(fileName, fitMode); }
  bool Close() override { return m_Player->Close(); }
  bool Play() override { return m_Player->Play(); }
  bool Stop() override { return m_Player->Stop(); }
  bool IsPlay() override { return m_Player->IsPlay(); }
  int GetCurrentPos() override { return m_Player->GetCurrentPos(); }
  bool SetCurrentPos(int ms) override { return m_Player->SetCurrentPos(ms); }
  int GetLength() override { return m_Player->GetLength(); }
  RECT GetRect() override { return m_Player->GetRect(); }
  bool SetVolume(int volume) override { return m_Player->SetVolume(volume); }
  int GetVolume() override { return m_Player->GetVolume(); }
  void Update() override { m_Player->Update(); }

 private:
  // Set by the constructor and not replaced later, so the forwards need no null check.
  std::unique_ptr<ZMovieBase> m_Player;
};
