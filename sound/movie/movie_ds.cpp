/*
 * Plays one movie at a time against the system clock. Open or OpenMemory hands the movie's bytes
 * to m_Stream and OpenStream fits the picture to the screen; Run then starts decoding and notes
 * the clock. From there each Update tops up the sound ring, draws the picture due and stops at the
 * end. SetScreen has to come first, since opening fails without a screen. Movie time is worked out
 * from the clock while playing and kept in m_Position while stopped.
 */
#include "sound/movie/movie_ds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/screen.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "sound/sound_mixer.h"

ZMovieFit FitMovie(int fitMode, int screenWidth, int screenHeight, int videoWidth, int videoHeight) {
  ZMovieFit f;
  f.width = videoWidth;
  f.height = videoHeight;
  // A movie without a picture has nothing to fit.
  if (videoWidth <= 0 || videoHeight <= 0) return {};
  switch (fitMode) {
    case 1:
      f.width = screenWidth;
      // Multiplied in 64 bits before dividing, to keep the ratio: 640x360 on 800x600 gives 360 *
      // 800 / 640 = 450, centred at y 75.
      f.height = static_cast<int>(std::int64_t{videoHeight} * screenWidth / videoWidth);
      f.stretch = true;
      break;
    case 2:
      f.height = screenHeight;
      f.width = static_cast<int>(std::int64_t{videoWidth} * screenHeight / videoHeight);
      f.stretch = true;
      break;
    case 3:
      f.width = screenWidth;
      f.height = screenHeight;
      f.stretch = true;
      break;
    default: break;
  }
  f.x = (screenWidth - f.width) / 2;
  f.y = (screenHeight - f.height) / 2;
  // Only an unstretched picture is cropped here. A stretched one may keep a negative offset:
  // 640x360 in mode 2 on 800x600 becomes 1066 wide at x -133, and Draw passes the screen as clip
  // rectangle.
  if (!f.stretch) {
    if (f.x < 0) {
      f.width = screenWidth;
      // A 1000 wide video on an 800 wide screen has x -100, so 100 columns are skipped on the left
      // and 800 are shown.
      f.cropLeft = -f.x;
      f.x = 0;
    }
    if (f.y < 0) {
      f.height = screenHeight;
      f.cropTop = -f.y;
      f.y = 0;
    }
  }
  return f;
}

// Linear in decibels, not in amplitude: 1000 gives 0, 500 gives -5000 (-50 dB) and 0 gives -10000.
// GetVolume inverts it exactly for volumes in range.
int MovieAttenuation(int volume) { return 10 * std::clamp(volume, 0, 1000) - 10000; }

ZMovieDS::ZMovieDS() : m_Stream(std::make_unique<ZMultiMediaStream>()) {}

ZMovieDS::~ZMovieDS() { Close(); }

void ZMovieDS::SetScreen(CDIBDraw* screen, void* owner) {
  m_Screen = screen;
  m_Owner = owner;
}

bool ZMovieDS::Open(const std::string& fileName, int fitMode) {
  if (fileName.empty() || !m_Screen) return false;
  Close();
  // Set before anything is loaded, because Close does nothing unless m_Open is set and the failure
  // path below relies on it to clean up.
  m_Open = true;
  // Movies are loose files: FFmpeg reads only the bytes we hand it.
  const std::string path = zvn::ResolveExisting(ZPath(fileName));
  if (path.empty() || m_File.Read(ZPath::Absolute(path)) != 0 ||
      !m_Stream->OpenMemory(reinterpret_cast<const std::uint8_t*>(m_File.GetMemory()), m_File.GetSize())) {
    Close();
    ErrorLogger().Out("ZMovieDS::Open メディアファイルが開けない %s"_sj, fileName.c_str());
    return false;
  }
  return OpenStream(fileName, fitMode);
}

bool ZMovieDS::OpenMemory(const std::uint8_t* data, std::size_t size, const std::string& name, int fitMode) {
  if (name.empty() || !m_Screen) return false;
  Close();
  m_Open = true;
  if (!m_Stream->OpenMemory(data, size)) {
    Close();
    ErrorLogger().Out("ZMovieDS::Open メディアファイルが開けない %s"_sj, name.c_str());
    return false;
  }
  return OpenStream(name, fitMode);
}

bool ZMovieDS::OpenStream(const std::string& name, int fitMode) {
  m_FileName = name;
  CreateMediaSurface();
  bool fullScreen = false;
  int width = 0, height = 0, depth = 0;
  m_Screen->GetDisplayMode(fullScreen, width, height, depth);
  m_ScreenRect = RECT{0, 0, width, height};
  // A movie with sound only still opens, with an empty rectangle.
  m_Fit = m_Ready ? FitMovie(fitMode, width, height, m_VideoWidth, m_VideoHeight) : ZMovieFit{};
  m_DestRect = RECT{m_Fit.x, m_Fit.y, m_Fit.x + m_Fit.width, m_Fit.y + m_Fit.height};
  return true;
}

void ZMovieDS::CreateMediaSurface() {
  m_VideoWidth = m_Stream->GetVideoWidth();
  m_VideoHeight = m_Stream->GetVideoHeight();
  m_Ready = false;
  if (m_VideoWidth <= 0 || m_VideoHeight <= 0) return;
  // A picture the work plane cannot hold plays as sound only.
  if (m_WorkPlane.Create(m_VideoWidth, m_VideoHeight) != 0) {
    ErrorLogger().Out("%s", "ZMovieDS::CreateMediaSurfaceのCreateSurfaceに失敗"_sj);
    // Nobody would take the pictures, and a queue that never empties would keep IsFinished from
    // turning true.
    m_Stream->DropVideo();
    m_VideoWidth = m_VideoHeight = 0;
    return;
  }
  m_Ready = true;
}

bool ZMovieDS::Close() {
  if (!m_Open) return false;
  // Ends the decode thread and takes the ring out of the mixer before what they use is released.
  Stop();
  m_Ready = false;
  // The next movie starts on fresh FFmpeg state.
  m_Stream = std::make_unique<ZMultiMediaStream>();
  // Only after the old stream is gone, since that one reads straight from this memory.
  m_File.Close();
  m_Picture.clear();
  m_Position = 0;
  m_Open = false;
  return true;
}

// Expects a stopped player: the callers run Stop first, so no earlier ring is still with the mixer
// when m_Sound is replaced.
void ZMovieDS::Run(int fromMs) {
  m_Stream->Start(fromMs);
  m_RunFrom = fromMs;
  m_RunStart = Clock().Now();
  // Lets the first Update through without a wait.
  m_Updated = false;
  if (m_Stream->HasAudio()) {
    // Half a second of sound between the decoder and the mixer.
    m_Sound = std::make_unique<zvn::ZRingBufferStream>(zvn::kMixRate / 2);
    zvn::SoundMixer().AddStream(m_Sound.get(), zvn::kWaveLine);
    // Hundredths of a decibel to an amplitude factor: volume 800 is -2000, which gives 0.1.
    // Feeding here puts sound in the ring before the first Update.
    m_Stream->FeedSound(*m_Sound, std::pow(10.0f, m_Attenuation / 2000.0f), fromMs);
  }
  m_Playing = true;
}

bool ZMovieDS::Play() {
  if (!m_Open) return false;
  Stop();
  // Play starts from the beginning, whatever position was kept.
  Run(0);
  return true;
}

bool ZMovieDS::Stop() {
  if (!m_Playing) return true;
  // Read while m_Playing is still set; afterwards GetCurrentPos would only return the old
  // m_Position.
  m_Position = GetCurrentPos();
  m_Stream->Halt();
  // The mixer was given a bare pointer, so the ring leaves it before being freed.
  if (m_Sound) zvn::SoundMixer().RemoveStream(m_Sound.get());
  m_Sound.reset();
  m_Playing = false;
  return true;
}

int ZMovieDS::GetCurrentPos() {
  if (!m_Open) return -1;
  if (!m_Playing) return m_Position;
  // A run from 5000 started at clock 20000 stands at 5300 when the clock reads 20300.
  return m_RunFrom + static_cast<int>(Clock().Now() - m_RunStart);
}

int ZMovieDS::GetLength() { return m_Open ? m_Stream->GetDuration() : -1; }

bool ZMovieDS::SetCurrentPos(int ms) {
  if (!m_Open) return false;
  // Remembered first because Stop clears it. Stop also stores the old position, so the new one is
  // set after it.
  const bool playing = m_Playing;
  Stop();
  m_Position = std::max(ms, 0);
  if (playing) Run(m_Position);
  return true;
}

bool ZMovieDS::SetVolume(int volume) {
  // Kept even with no movie open, when the result is false. Sound already in the ring keeps its
  // old gain.
  m_Attenuation = MovieAttenuation(volume);
  return m_Open;
}

void ZMovieDS::Update() {
  if (!m_Screen || !m_Playing) return;
  // One frame period since the previous call: the movie state never spins.
  const std::uint32_t now = Clock().Now();
  // With the last call at 1000 and now 1008, this sleeps 12 ms.
  if (m_Updated && now - m_LastUpdate < kFramePeriod) Clock().Sleep(kFramePeriod - (now - m_LastUpdate));
  m_LastUpdate = Clock().Now();
  m_Updated = true;
  // Taken once, so that sound, picture and end check all use the same time.
  const int ms = GetCurrentPos();
  // The ring's sound due by now is mixed before more is given: a headless
  // run records it at its time.
  if (m_Sound) zvn::SoundMixer().MixDue();
  if (m_Sound) m_Stream->FeedSound(*m_Sound, std::pow(10.0f, m_Attenuation / 2000.0f), ms);
  if (m_Ready && m_Stream->TakePicture(ms, m_Picture)) Draw();
  if (m_Stream->IsFinished(ms)) Stop();
}

void ZMovieDS::Draw() {
  // The copies below count on exactly this many pixels.
  if (m_Picture.size() != static_cast<std::size_t>(m_VideoWidth) * m_VideoHeight) return;
  if (m_Fit.stretch) {
    std::memcpy(m_WorkPlane.GetPixels(), m_Picture.data(), m_Picture.size() * 4);
    const SIZE size{m_Fit.width, m_Fit.height};
    RECT clip = m_ScreenRect;
    m_Screen->BltFast(&m_WorkPlane, m_Fit.x, m_Fit.y, nullptr, &size, &clip);
    return;
  }
  CDIBPlane* back = m_Screen->GetSecondary();
  if (!back) return;
  int backWidth = 0, backHeight = 0;
  back->GetSize(&backWidth, &backHeight);
  // Cut to what fits the destination, the back plane and the rest of the video, so the row copies
  // stay inside both buffers.
  const int width = std::min({m_Fit.width, backWidth - m_Fit.x, m_VideoWidth - m_Fit.cropLeft});
  const int height = std::min({m_Fit.height, backHeight - m_Fit.y, m_VideoHeight - m_Fit.cropTop});
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    const std::uint32_t* from = m_Picture.data() + std::size_t(m_Fit.cropTop + row) * m_VideoWidth + m_Fit.cropLeft;
    std::memcpy(back->GetPixels() + std::size_t(m_Fit.y + row) * backWidth + m_Fit.x, from, std::size_t(width) * 4);
  }
}
