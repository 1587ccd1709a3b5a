// The player that decodes a movie into the screen's back buffer: 1:1 with
// the middle of an oversized video, or stretched through the work plane.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "platform/memory_file.h"
#include "sound/movie/movie_base.h"
#include "sound/movie/multi_media_stream.h"

namespace zvn {
class ZRingBufferStream;
}

// The destination of a video of vw x vh on a W x H screen by fit mode, and
// the crop offset of a 1:1 video larger than the screen. Unknown modes are 0.
struct ZMovieFit {
  int x = 0, y = 0, width = 0, height = 0;
  int cropLeft = 0, cropTop = 0;
  bool stretch = false;
};
ZMovieFit FitMovie(int fitMode, int screenWidth, int screenHeight, int videoWidth, int videoHeight);

// The mixer attenuation in hundredths of a decibel of a volume 0 to 1000.
int MovieAttenuation(int volume);

class ZMovieDS : public ZMovieBase {
 public:
  // Period of Update: one frame.
  static constexpr std::uint32_t kFramePeriod = 20;

  ZMovieDS();
  ~ZMovieDS() override;

  void SetScreen(CDIBDraw* screen, void* owner) override;
  bool Open(const std::string& fileName, int fitMode) override;
  // From bytes the caller keeps alive, under that name in messages.
  bool OpenMemory(const std::uint8_t* data, std::size_t size, const std::string& name, int fitMode);
  bool Close() override;
  bool Play() override;
  bool Stop() override;
  bool IsPlay() override { return m_Playing; }
  int GetCurrentPos() override;
  bool SetCurrentPos(int ms) override;
  int GetLength() override;
  RECT GetRect() override { return m_DestRect; }
  bool SetVolume(int volume) override;
  int GetVolume() override { return (m_Attenuation + 10000) / 10; }
  void Update() override;

 private:
  bool OpenStream(const std::string& name, int fitMode);
  void CreateMediaSurface();
  void Run(int fromMs);
  void Draw();

  CDIBPlane m_WorkPlane;
  CDIBDraw* m_Screen = nullptr;
  void* m_Owner = nullptr;
  ZMovieFit m_Fit;
  RECT m_ScreenRect{0, 0, 0, 0};
  bool m_Open = false;
  std::string m_FileName;
  int m_VideoWidth = 0;
  int m_VideoHeight = 0;
  RECT m_DestRect{0, 0, 0, 0};
  bool m_Ready = false;
  std::unique_ptr<ZMultiMediaStream> m_Stream;
  CMemoryFile m_File;
  std::unique_ptr<zvn::ZRingBufferStream> m_Sound;
  std::vector<std::uint32_t> m_Picture;
  int m_Attenuation = 0;
  bool m_Playing = false;
  int m_Position = 0;             // while stopped
  int m_RunFrom = 0;              // movie time at m_RunStart
  std::uint32_t m_RunStart = 0;   // clock at Play or a seek
  std::uint32_t m_LastUpdate = 0;
  bool m_Updated = false;
};
