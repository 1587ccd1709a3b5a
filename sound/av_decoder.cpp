/*
 * Opens media held in memory with FFmpeg and decodes packets to interleaved 16-bit PCM of one or
 * two channels. ZAvMemoryInput gives the demuxer a Read and Seek pair over the caller's bytes,
 * which are not copied and must stay valid until Close. ZAvDecoder sends a packet in Decode, Drain
 * collects each finished frame, and Convert appends it to the output. Open must have succeeded
 * before Decode, and after a null packet Flush is needed before more data.
 */
#include "sound/av_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace zvn {

// The log level belongs to the whole process. It is set once, so a level chosen later by other
// code stays.
void QuietFfmpeg() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

namespace {

constexpr int kIoBufferSize = 32768;

// A demuxer that wants to open a further file gets an error, which keeps reading within the memory
// given.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

AVFormatContext* ZAvMemoryInput::Open(const std::uint8_t* data, std::size_t size) {
  Close();
  QuietFfmpeg();
  m_Data = data;
  m_Size = static_cast<std::int64_t>(size);
  m_Offset = 0;
  // Must come from av_malloc, since FFmpeg may free this buffer and put another in its place. For
  // the same reason Close frees m_Io->buffer and not the pointer from here.
  auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
  m_Io = ioBuffer ? avio_alloc_context(ioBuffer, kIoBufferSize, 0, this, Read, nullptr, Seek) : nullptr;
  if (!m_Io) av_free(ioBuffer);
  m_Container = m_Io ? avformat_alloc_context() : nullptr;
  if (m_Container) {
    m_Container->pb = m_Io;
    // Tells FFmpeg that the I/O context is ours, so closing the container leaves it for Close to
    // free.
    m_Container->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_Container->io_open = RefuseNestedOpen;
    // Demuxers that open inputs of their own (concatenation) inherit this list.
    m_Container->protocol_whitelist = av_strdup("none");
  }
  // avformat_open_input frees the context when it fails.
  if (!m_Container || avformat_open_input(&m_Container, nullptr, nullptr, nullptr) < 0) {
    Close();
    return nullptr;
  }
  return m_Container;
}

// The container goes first because it still points to m_Io. Each step accepts null, so this also
// cleans up after an Open that got only halfway.
void ZAvMemoryInput::Close() {
  avformat_close_input(&m_Container);
  if (m_Io) av_freep(&m_Io->buffer);
  avio_context_free(&m_Io);
}

int ZAvMemoryInput::Read(void* self, std::uint8_t* buffer, int size) {
  auto* s = static_cast<ZAvMemoryInput*>(self);
  const int n = static_cast<int>(std::min<std::int64_t>(size, s->m_Size - s->m_Offset));
  // The end must be reported as this code; FFmpeg does not take 0 bytes for it.
  if (n <= 0) return AVERROR_EOF;
  std::memcpy(buffer, s->m_Data + s->m_Offset, static_cast<std::size_t>(n));
  s->m_Offset += n;
  return n;
}

std::int64_t ZAvMemoryInput::Seek(void* self, std::int64_t offset, int whence) {
  auto* s = static_cast<ZAvMemoryInput*>(self);
  std::int64_t to;
  // AVSEEK_FORCE is only a hint added to the mode and is masked off. AVSEEK_SIZE asks for the
  // length and must not move the position.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return s->m_Size;
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = s->m_Offset + offset; break;
    case SEEK_END: to = s->m_Size + offset; break;
    default: return -1;
  }
  if (to < 0 || to > s->m_Size) return -1;
  s->m_Offset = to;
  return to;
}

// Samples per channel in a packet of that many bytes, 0 when the codec cannot tell. Zero bytes are
// answered first, because codecs with a fixed frame length could report a full frame for them.
std::uint32_t PacketSamples(const AVCodecParameters* parameters, std::uint32_t bytes) {
  if (bytes == 0) return 0;
  const int d = av_get_audio_frame_duration2(const_cast<AVCodecParameters*>(parameters),
                                             static_cast<int>(std::min<std::uint32_t>(bytes, 0x7FFFFFFF)));
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

std::uint64_t BlockSamples(const AVCodecParameters* parameters, std::uint32_t dataSize) {
  if (parameters->block_align <= 0) return 0;
  const auto align = static_cast<std::uint32_t>(parameters->block_align);
  const std::uint32_t perBlock = PacketSamples(parameters, align);
  if (perBlock == 0) return 0;
  // Whole blocks plus what the rest holds: 2560 bytes in blocks of 1024 with 1000 samples each
  // give 2000 and the samples of the last 512 bytes.
  return std::uint64_t{dataSize / align} * perBlock + PacketSamples(parameters, dataSize % align);
}

ZAvDecoder::~ZAvDecoder() {
  swr_free(&m_Resampler);
  av_frame_free(&m_Frame);
  av_packet_free(&m_Packet);
  avcodec_free_context(&m_Context);
}

bool ZAvDecoder::Open(const AVCodec* codec, const AVCodecParameters* parameters) {
  QuietFfmpeg();
  m_Context = avcodec_alloc_context3(codec);
  m_Frame = av_frame_alloc();
  m_Packet = av_packet_alloc();
  if (!m_Context || !m_Frame || !m_Packet || avcodec_parameters_to_context(m_Context, parameters) < 0) return false;
  // Has to be set before avcodec_open2. With one thread, frames are not held back for frame
  // threading.
  m_Context->thread_count = 1;
  if (avcodec_open2(m_Context, codec, nullptr) < 0) return false;
  // Read from the context after opening, since the codec may have corrected it. More than two
  // channels are mixed to stereo in Convert.
  const int channels = m_Context->ch_layout.nb_channels;
  if (channels <= 0 || m_Context->sample_rate <= 0) return false;
  m_Format = Pcm16Format(channels > 2 ? 2 : channels, m_Context->sample_rate);
  return true;
}

// The bytes must be followed by AV_INPUT_BUFFER_PADDING_SIZE readable ones. On false, out keeps
// what was appended before the failure.
bool ZAvDecoder::Decode(const std::uint8_t* data, int size, std::vector<std::uint8_t>& out) {
  if (!data) {
    if (avcodec_send_packet(m_Context, nullptr) < 0) return false;
    return Drain(out);
  }
  av_packet_unref(m_Packet);
  m_Packet->data = const_cast<std::uint8_t*>(data);
  m_Packet->size = size;
  const int sent = avcodec_send_packet(m_Context, m_Packet);
  // The packet only borrowed the caller's bytes. It owns no buffer, so the decoder made its own
  // copy if it took them, and no pointer is left behind.
  m_Packet->data = nullptr;
  m_Packet->size = 0;
  // A full decoder first gives its frames, then takes the packet.
  if (sent == AVERROR(EAGAIN)) {
    if (!Drain(out)) return false;
    m_Packet->data = const_cast<std::uint8_t*>(data);
    m_Packet->size = size;
    const int again = avcodec_send_packet(m_Context, m_Packet);
    m_Packet->data = nullptr;
    m_Packet->size = 0;
    if (again < 0) return false;
  } else if (sent < 0) {
    return false;
  }
  return Drain(out);
}

bool ZAvDecoder::Drain(std::vector<std::uint8_t>& out) {
  for (;;) {
    const int r = avcodec_receive_frame(m_Context, m_Frame);
    // Neither is a failure: the first asks for more input, the second ends a drain.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    const bool ok = Convert(out);
    av_frame_unref(m_Frame);
    if (!ok) return false;
  }
}

bool ZAvDecoder::Convert(std::vector<std::uint8_t>& out) {
  const int channels = m_Frame->ch_layout.nb_channels;
  // A frame in another layout or at another rate than the stream's is dropped.
  if (channels <= 0 || m_Frame->sample_rate != static_cast<int>(m_Format.nSamplesPerSec)) return true;
  // Built for the first frame and again when the sample format or channel count changes. Both
  // sides have the same rate, so only format and channels are converted.
  if (!m_Resampler || m_InFormat != m_Frame->format || m_InChannels != channels) {
    swr_free(&m_Resampler);
    AVChannelLayout in{}, outLayout{};
    // Mixing needs known speaker positions, so a frame that gives only a channel count gets the
    // default layout for it.
    if (m_Frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
      av_channel_layout_copy(&in, &m_Frame->ch_layout);
    else
      av_channel_layout_default(&in, channels);
    av_channel_layout_default(&outLayout, m_Format.nChannels);
    const int rate = m_Frame->sample_rate;
    const int made = swr_alloc_set_opts2(&m_Resampler, &outLayout, AV_SAMPLE_FMT_S16, rate, &in,
                                         static_cast<AVSampleFormat>(m_Frame->format), rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&outLayout);
    if (made < 0 || swr_init(m_Resampler) < 0) {
      swr_free(&m_Resampler);
      return false;
    }
    m_InFormat = m_Frame->format;
    m_InChannels = channels;
  }
  // An upper bound: out grows by it and is then cut to what came. With room for 1024 stereo
  // samples it grows by 4096 bytes, and 1000 delivered leave 4000; an error leaves none.
  const int room = swr_get_out_samples(m_Resampler, m_Frame->nb_samples);
  if (room <= 0) return true;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(room) * m_Format.nBlockAlign);
  std::uint8_t* dest = out.data() + at;
  const int got = swr_convert(m_Resampler, &dest, room, const_cast<const std::uint8_t**>(m_Frame->extended_data),
                              m_Frame->nb_samples);
  out.resize(at + static_cast<std::size_t>(got > 0 ? got : 0) * m_Format.nBlockAlign);
  return got >= 0;
}

void ZAvDecoder::Flush() {
  if (m_Context) avcodec_flush_buffers(m_Context);
}

}  // namespace zvn
