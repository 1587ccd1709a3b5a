#include "sound/movie/multi_media_stream.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "sound/av_decoder.h"
#include "sound/sound_mixer.h"

namespace {

// Pictures decoded ahead of the clock.
constexpr std::size_t kMaxPictures = 8;
// More are decoded while the player waits for sound that a container (a
// program stream) stores well after its pictures; never more than this
// memory (but always one).
constexpr std::size_t kMaxPictureBytes = std::size_t{128} << 20;
// Sound decoded ahead of the mixer, in frames.
constexpr std::int64_t kSoundAhead = zvn::kMixRate;
// What Update waits to have decoded beyond the movie's time, in ms.
constexpr int kSoundLead = 100;
// How far the streams of a container may lie apart, in ms: once the demuxer
// has read that far past a time, nothing of either stream is still to come
// for it. A stream that stops early then holds nobody up.
constexpr int kInterleave = 1000;

// Times past three days are taken as three days, so that sums of times
// stay in range whatever a file's timestamps say.
constexpr std::int64_t kMaxMs = std::int64_t{1} << 28;

int ClampMs(std::int64_t ms) { return static_cast<int>(std::clamp(ms, -kMaxMs, kMaxMs)); }

int ToMs(std::int64_t ts, AVRational base) {
  if (ts == AV_NOPTS_VALUE) return 0;
  return ClampMs(av_rescale_q(ts, base, AVRational{1, 1000}));
}

// Frames of sound at the mixing rate in that many ms.
std::int64_t MsFrames(std::int64_t ms) { return ms * zvn::kMixRate / 1000; }

}  // namespace

ZMultiMediaStream::~ZMultiMediaStream() { Close(); }

void ZMultiMediaStream::Close() {
  Halt();
  sws_freeContext(m_Scaler);
  m_Scaler = nullptr;
  swr_free(&m_Resampler);
  av_frame_free(&m_Frame);
  av_packet_free(&m_Packet);
  avcodec_free_context(&m_Video);
  avcodec_free_context(&m_Audio);
  m_Input.Close();
  m_Container = nullptr;
}

AVCodecContext* ZMultiMediaStream::OpenDecoder(int stream) {
  if (stream < 0) return nullptr;
  const AVCodecParameters* parameters = m_Container->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (context && avcodec_parameters_to_context(context, parameters) >= 0) {
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) >= 0) return context;
  }
  avcodec_free_context(&context);
  return nullptr;
}

bool ZMultiMediaStream::OpenMemory(const std::uint8_t* data, std::size_t size) {
  Close();
  m_Container = m_Input.Open(data, size);
  if (!m_Container || avformat_find_stream_info(m_Container, nullptr) < 0) {
    Close();
    return false;
  }
  m_VideoStream = av_find_best_stream(m_Container, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  m_AudioStream = av_find_best_stream(m_Container, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  m_Video = OpenDecoder(m_VideoStream);
  m_Audio = OpenDecoder(m_AudioStream);
  if (m_Audio && !Resample(m_Audio->sample_fmt, m_Audio->ch_layout, m_Audio->sample_rate)) avcodec_free_context(&m_Audio);
  if (m_Video && m_Video->width > 0 && m_Video->height > 0) {
    m_Width = m_Video->width;
    m_Height = m_Video->height;
    const AVRational rate = m_Container->streams[m_VideoStream]->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) m_FrameMs = std::max(1, ClampMs(1000LL * rate.den / rate.num));
  } else {
    avcodec_free_context(&m_Video);
  }
  m_Frame = av_frame_alloc();
  m_Packet = av_packet_alloc();
  if ((!m_Video && !m_Audio) || !m_Frame || !m_Packet) {
    Close();
    return false;
  }
  // Program streams start their clock late: times count from the first.
  m_Origin = m_Container->start_time != AV_NOPTS_VALUE ? ClampMs(m_Container->start_time / (AV_TIME_BASE / 1000)) : 0;
  m_Duration = m_Container->duration > 0 ? ClampMs(m_Container->duration / (AV_TIME_BASE / 1000)) : 0;
  m_Fresh = true;
  return true;
}

bool ZMultiMediaStream::Resample(int format, const AVChannelLayout& layout, int rate) {
  if (m_Resampler && format == m_InFormat && layout.nb_channels == m_InChannels && rate == m_InRate) return true;
  swr_free(&m_Resampler);
  m_InChannels = 0;
  if (layout.nb_channels <= 0 || rate <= 0) return false;
  AVChannelLayout in{};
  if (layout.order == AV_CHANNEL_ORDER_NATIVE)
    av_channel_layout_copy(&in, &layout);
  else
    av_channel_layout_default(&in, layout.nb_channels);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  const int made = swr_alloc_set_opts2(&m_Resampler, &stereo, AV_SAMPLE_FMT_S16, zvn::kMixRate, &in,
                                       static_cast<AVSampleFormat>(format), rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (made < 0 || swr_init(m_Resampler) < 0) {
    swr_free(&m_Resampler);
    return false;
  }
  m_InFormat = format;
  m_InChannels = layout.nb_channels;
  m_InRate = rate;
  return true;
}

void ZMultiMediaStream::DropVideo() {
  Halt();
  avcodec_free_context(&m_Video);
  m_Width = m_Height = 0;
}

void ZMultiMediaStream::Start(int ms) {
  Halt();
  if (!m_Container) return;
  if (!m_Fresh || ms > 0) {
    // The start is the first byte: a time seek may land past it.
    if (ms <= 0 || av_seek_frame(m_Container, -1, std::int64_t{ms + m_Origin} * (AV_TIME_BASE / 1000), AVSEEK_FLAG_BACKWARD) < 0)
      av_seek_frame(m_Container, -1, 0, AVSEEK_FLAG_BYTE);
    if (m_Video) avcodec_flush_buffers(m_Video);
    if (m_Audio) avcodec_flush_buffers(m_Audio);
  }
  m_Fresh = false;
  m_StartMs = ms;
  m_Pictures.clear();
  m_Sound.clear();
  m_SoundFrames = 0;
  m_VideoEnd = ms;
  m_ReadMs = ms;
  m_Ended = false;
  m_WantPicture = false;
  m_WantSound = false;
  m_Shown = false;
  m_Cancel = false;
  m_Worker = std::thread([this] { Run(); });
}

void ZMultiMediaStream::Halt() {
  if (!m_Worker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Cancel = true;
  }
  m_Changed.notify_all();
  m_Worker.join();
}

bool ZMultiMediaStream::PicturesFull() const {
  return !m_Pictures.empty() &&
         m_Pictures.size() * static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4 >= kMaxPictureBytes;
}

bool ZMultiMediaStream::WaitForRoom() {
  std::unique_lock<std::mutex> lock(m_Lock);
  m_Changed.wait(lock, [this] {
    if (m_Cancel) return true;
    // Queues full wait, unless the player waits for what may still come.
    if (m_Pictures.size() >= kMaxPictures || PicturesFull())
      return m_WantSound && m_ReadMs <= m_WantSoundMs + kInterleave && !PicturesFull();
    return static_cast<std::int64_t>(m_Sound.size() / 2) < kSoundAhead ||
           (m_Video && m_WantPicture && m_ReadMs <= m_WantMs + kInterleave);
  });
  return !m_Cancel;
}

void ZMultiMediaStream::Run() {
  while (WaitForRoom()) {
    const int r = av_read_frame(m_Container, m_Packet);
    if (r < 0) {
      // Drain both decoders, then the end is known.
      if (m_Video && avcodec_send_packet(m_Video, nullptr) >= 0) ReceiveVideo();
      if (m_Audio && avcodec_send_packet(m_Audio, nullptr) >= 0) ReceiveAudio();
      break;
    }
    if (m_Video && m_Packet->stream_index == m_VideoStream) {
      if (avcodec_send_packet(m_Video, m_Packet) >= 0) ReceiveVideo();
    } else if (m_Audio && m_Packet->stream_index == m_AudioStream) {
      if (avcodec_send_packet(m_Audio, m_Packet) >= 0) ReceiveAudio();
    }
    const std::int64_t ts = m_Packet->pts != AV_NOPTS_VALUE ? m_Packet->pts : m_Packet->dts;
    const int read = ts == AV_NOPTS_VALUE ? 0 : ToMs(ts, m_Container->streams[m_Packet->stream_index]->time_base) - m_Origin;
    av_packet_unref(m_Packet);
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_ReadMs = std::max(m_ReadMs, read);
    }
    // Every change the player may wait for is told (new sound included),
    // so its waits end as soon as their condition holds.
    m_Changed.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Ended = true;
  }
  m_Changed.notify_all();
}

void ZMultiMediaStream::ReceiveVideo() {
  const AVRational base = m_Container->streams[m_VideoStream]->time_base;
  while (avcodec_receive_frame(m_Video, m_Frame) >= 0) {
    // A picture whose size changed mid-stream is left out: the queue holds
    // pictures of the opened size only.
    if (m_Frame->width != m_Width || m_Frame->height != m_Height) {
      av_frame_unref(m_Frame);
      continue;
    }
    m_Scaler = sws_getCachedContext(m_Scaler, m_Width, m_Height, static_cast<AVPixelFormat>(m_Frame->format), m_Width,
                                    m_Height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    Picture picture{ToMs(m_Frame->best_effort_timestamp, base) - m_Origin, {}};
    if (m_Scaler) {
      picture.pixels.resize(static_cast<std::size_t>(m_Width) * m_Height);
      std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(picture.pixels.data()), nullptr, nullptr, nullptr};
      int strides[4] = {m_Width * 4, 0, 0, 0};
      sws_scale(m_Scaler, m_Frame->data, m_Frame->linesize, 0, m_Height, planes, strides);
    }
    const int duration = m_Frame->pkt_duration > 0 ? ToMs(m_Frame->pkt_duration, base) : m_FrameMs;
    av_frame_unref(m_Frame);
    if (picture.pixels.empty()) continue;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_VideoEnd = std::max(m_VideoEnd, picture.ms + std::max(duration, 1));
      m_Pictures.push_back(std::move(picture));
    }
  }
}

void ZMultiMediaStream::ReceiveAudio() {
  const AVRational base = m_Container->streams[m_AudioStream]->time_base;
  std::vector<std::int16_t> out;
  while (avcodec_receive_frame(m_Audio, m_Frame) >= 0) {
    // Sound before a seek's target is decoded forward but not played.
    const int at = ToMs(m_Frame->best_effort_timestamp, base) - m_Origin;
    const int length = ClampMs(std::int64_t{m_Frame->nb_samples} * 1000 / std::max(1, m_Frame->sample_rate));
    const bool early = m_Frame->best_effort_timestamp != AV_NOPTS_VALUE && at + length <= m_StartMs;
    // A frame in another format, layout or rate than the one before
    // resamples from its own (a frame that cannot is left out).
    if (!Resample(m_Frame->format, m_Frame->ch_layout, m_Frame->sample_rate)) {
      av_frame_unref(m_Frame);
      continue;
    }
    const int room = swr_get_out_samples(m_Resampler, m_Frame->nb_samples);
    out.resize(static_cast<std::size_t>(std::max(room, 0)) * 2);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const int n = room > 0 ? swr_convert(m_Resampler, &target, room, const_cast<const std::uint8_t**>(m_Frame->extended_data),
                                         m_Frame->nb_samples)
                           : 0;
    av_frame_unref(m_Frame);
    if (n <= 0 || early) continue;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Sound.insert(m_Sound.end(), out.begin(), out.begin() + std::ptrdiff_t{n} * 2);
    m_SoundFrames += n;
  }
}

bool ZMultiMediaStream::TakePicture(int ms, std::vector<std::uint32_t>& out) {
  bool found = false;
  std::unique_lock<std::mutex> lock(m_Lock);
  m_WantPicture = true;
  m_WantMs = ms;
  m_Changed.notify_all();
  // Until the picture due at ms is known: a later one is queued, or the
  // demuxer has read past ms (the pictures stopped), or the end. The decode
  // thread reads on while this waits, so the wait always ends.
  for (;;) {
    // The first picture shows from the start even when its stream begins
    // a little after the other.
    while (!m_Pictures.empty() && (m_Pictures.front().ms <= ms || !m_Shown)) {
      m_Shown = true;
      out.swap(m_Pictures.front().pixels);
      m_Pictures.pop_front();
      found = true;
    }
    m_Changed.notify_all();
    if (!m_Pictures.empty() || m_Ended || !m_Worker.joinable() || m_ReadMs > ms + kInterleave) break;
    m_Changed.wait(lock);
  }
  m_WantPicture = false;
  return found;
}

void ZMultiMediaStream::FeedSound(zvn::ZRingBufferStream& ring, float gain, int ms) {
  std::unique_lock<std::mutex> lock(m_Lock);
  // The sound due by a little past ms is decoded first, so that the end is
  // seen at the same time on every run. The wait ends whenever the decode
  // thread would wait itself (its queues full) or the sound has stopped
  // (the demuxer read past it), so it always ends.
  const std::int64_t due = MsFrames(ms - m_StartMs + kSoundLead);
  m_WantSound = true;
  m_WantSoundMs = ms + kSoundLead;
  m_Changed.notify_all();
  m_Changed.wait(lock, [&] {
    // Sound whose time has passed while the mixer did not take it is
    // dropped, so that the decoder keeps pace with the clock.
    const std::int64_t pending = static_cast<std::int64_t>(m_Sound.size() / 2);
    const std::int64_t late = std::min(pending, MsFrames(ms - m_StartMs) - (m_SoundFrames - pending));
    if (late > 0) {
      m_Sound.erase(m_Sound.begin(), m_Sound.begin() + static_cast<std::ptrdiff_t>(late * 2));
      m_Changed.notify_all();
    }
    return m_Ended || !m_Worker.joinable() || m_SoundFrames >= due || m_ReadMs > m_WantSoundMs + kInterleave ||
           PicturesFull() || static_cast<std::int64_t>(m_Sound.size() / 2) >= kSoundAhead;
  });
  m_WantSound = false;
  if (m_Sound.empty()) {
    m_Changed.notify_all();
    return;
  }
  std::vector<std::int16_t> scaled(m_Sound.begin(), m_Sound.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(m_Sound.size(), MsFrames(500) * 2)));
  for (std::int16_t& s : scaled) s = static_cast<std::int16_t>(s * gain);
  const std::size_t taken = ring.Write(scaled.data(), scaled.size() / 2);
  m_Sound.erase(m_Sound.begin(), m_Sound.begin() + static_cast<std::ptrdiff_t>(taken * 2));
  m_Changed.notify_all();
}

bool ZMultiMediaStream::IsFinished(int ms) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (m_Worker.joinable() && !m_Ended) return false;
  const int soundEnd = m_StartMs + ClampMs(m_SoundFrames * 1000 / zvn::kMixRate);
  return m_Pictures.empty() && ms >= std::max(soundEnd, m_VideoEnd);
}
