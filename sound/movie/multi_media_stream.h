// One movie's FFmpeg state: the demuxer over bytes we hand it, the video and
// audio decoders, and the decode thread that queues pictures (0xAARRGGBB of
// the video's size) and sound (stereo 16-bit at the mixing rate). A fresh
// one is made for every movie.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/av_decoder.h"

struct AVChannelLayout;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace zvn {
class ZRingBufferStream;
}

class ZMultiMediaStream {
 public:
  ZMultiMediaStream() = default;
  ~ZMultiMediaStream();
  ZMultiMediaStream(const ZMultiMediaStream&) = delete;
  ZMultiMediaStream& operator=(const ZMultiMediaStream&) = delete;

  // Multimedia streams always work here.
  bool IsUsable() const { return true; }
  // The bytes stay the caller's and must outlive the stream. False when no
  // container, or neither a video nor an audio stream, can be read.
  bool OpenMemory(const std::uint8_t* data, std::size_t size);
  // 0 x 0 without a picture.
  int GetVideoWidth() const { return m_Width; }
  int GetVideoHeight() const { return m_Height; }
  bool HasAudio() const { return m_Audio != nullptr; }
  // Pictures are neither decoded nor queued from now on.
  void DropVideo();
  int GetDuration() const { return m_Duration; }

  // Decoding from ms on (the keyframe before it, then forward).
  void Start(int ms);
  // The decode thread stops where it is.
  void Halt();
  // The newest picture due at ms, waiting for the decoder until it is known;
  // false when no newer picture than the last one taken is due.
  bool TakePicture(int ms, std::vector<std::uint32_t>& out);
  // Moves decoded sound due from ms on into the ring, scaled by gain.
  void FeedSound(zvn::ZRingBufferStream& ring, float gain, int ms);
  // Both streams decoded to their end and played out by ms.
  bool IsFinished(int ms);

 private:
  struct Picture {
    int ms;
    std::vector<std::uint32_t> pixels;
  };
  AVCodecContext* OpenDecoder(int stream);
  // The resampler set for input of that kind (kept when it already is).
  bool Resample(int format, const AVChannelLayout& layout, int rate);
  void Run();
  // False when the thread is told to stop.
  bool WaitForRoom();
  // The pictures queued reach the memory bound: no more, even for sound.
  bool PicturesFull() const;
  void ReceiveVideo();
  void ReceiveAudio();
  void Close();

  zvn::ZAvMemoryInput m_Input;
  AVFormatContext* m_Container = nullptr;  // m_Input's
  AVCodecContext* m_Video = nullptr;
  AVCodecContext* m_Audio = nullptr;
  int m_VideoStream = -1;
  int m_AudioStream = -1;
  SwsContext* m_Scaler = nullptr;
  SwrContext* m_Resampler = nullptr;
  int m_InFormat = -1;  // the resampler's input
  int m_InChannels = 0;
  int m_InRate = 0;
  AVFrame* m_Frame = nullptr;
  AVPacket* m_Packet = nullptr;
  int m_Width = 0;
  int m_Height = 0;
  int m_Duration = 0;
  int m_FrameMs = 40;  // one picture's time when the stream does not tell
  int m_StartMs = 0;
  int m_Origin = 0;  // the container's first time
  bool m_Fresh = true;  // nothing read past the probe yet

  std::mutex m_Lock;
  std::condition_variable m_Changed;
  std::deque<Picture> m_Pictures;
  std::vector<std::int16_t> m_Sound;  // interleaved stereo
  std::int64_t m_SoundFrames = 0;     // decoded since Start
  int m_VideoEnd = 0;
  int m_ReadMs = 0;  // the latest time the demuxer has read
  bool m_Ended = false;
  bool m_WantPicture = false;
  int m_WantMs = 0;  // the time of the picture waited for
  bool m_WantSound = false;
  int m_WantSoundMs = 0;  // the time of the sound waited for
  bool m_Shown = false;  // a picture taken since Start
  bool m_Cancel = false;
  std::thread m_Worker;
};
