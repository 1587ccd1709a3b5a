/*
 * Decodes sound files to 16-bit PCM with FFmpeg and turns down those meant for the ACM reader.
 * Open loads the whole file, opens a container over its bytes, picks the audio stream and sets up
 * the decoder. Read then draws on m_Output, which DecodeMore refills packet by packet, and
 * SetCurrentPos seeks and discards what was buffered. The container borrows the bytes of m_File,
 * so the file must stay loaded as long as the container is open.
 */
#include "sound/direct_show_pcm_reader.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/error_logger.h"
#include "sound/mmio_file.h"

namespace {

// What the ACM reader takes as MPEG audio: an ID3v2 tag or a frame header first.
bool StartsLikeMpegAudio(const std::uint8_t* p, std::uint32_t size) {
  if (size >= 3 && p[0] == 'I' && p[1] == 'D' && p[2] == '3') return true;
  // One set bit among the upper five of the second byte is enough: FF FB passes, FF 07 does not.
  return size >= 2 && p[0] == 0xFF && (p[1] & 0xF8) != 0;
}

}  // namespace

CPCMReaderBase* CreateDirectShowPCMReader() { return new CDirectShowPCMReader; }

CDirectShowPCMReader::CDirectShowPCMReader() = default;

CDirectShowPCMReader::~CDirectShowPCMReader() { Close(); }

// The container reads from m_File's memory, so it is closed before the file. m_Input owns it;
// m_Container is only a second pointer and is cleared with it. Open also calls this first and on
// each failure, so it has to work on a half-opened reader.
void CDirectShowPCMReader::Close() {
  av_packet_free(&m_Packet);
  m_Input.Close();
  m_Container = nullptr;
  m_File.Close();
}

bool CDirectShowPCMReader::Open(const std::string& name) {
  Close();
  const char* text = name.c_str();
  if (m_File.Read(ZPath(name)) != 0) {
    ErrorLogger().Out("%s:File OpenError.", text);
    Close();
    return false;
  }
  // Archive members and memory names go to the ACM reader without a line:
  // a sound that plays must not leave an error behind.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_File.GetMemory());
  if (m_File.IsFromArchive() || m_File.IsMemoryView() || StartsLikeMpegAudio(bytes, m_File.GetSize())) {
    Close();
    return false;
  }
  m_Container = m_Input.Open(bytes, m_File.GetSize());
  if (!m_Container) {
    ErrorLogger().Out("%s:File OpenError.", text);
    Close();
    return false;
  }
  // The step number in the log tells which stage of opening failed.
  auto fail = [&](int step, int error) {
    ErrorLogger().Out("%s(%d) : %x", text, step, static_cast<unsigned>(error));
    Close();
    return false;
  };
  int r = avformat_find_stream_info(m_Container, nullptr);
  if (r < 0) return fail(1, r);
  const AVCodec* codec = nullptr;
  m_Stream = av_find_best_stream(m_Container, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (m_Stream < 0) return fail(2, m_Stream);
  const AVCodecParameters* parameters = m_Container->streams[m_Stream]->codecpar;
  // A WAVE holding MPEG audio is turned down here, before the test for a missing decoder, so that
  // it leaves no line in the log.
  if (std::strcmp(m_Container->iformat->name, "wav") == 0 &&
      (parameters->codec_tag == WAVE_FORMAT_MPEGLAYER3 || parameters->codec_tag == WAVE_FORMAT_MPEG)) {
    Close();
    return false;
  }
  if (!codec) return fail(3, AVERROR_DECODER_NOT_FOUND);
  if (!m_Decoder.Open(codec, parameters)) return fail(4, AVERROR_INVALIDDATA);
  m_Packet = av_packet_alloc();
  if (!m_Packet) return fail(5, AVERROR(ENOMEM));
  m_Format = m_Decoder.GetFormat();
  // A WAVE's data chunk tells the exact length where its blocks do.
  m_BlockSamples = 0;
  vxMmioFile wave;
  // The count is taken only when both parsers read the same format tag. Otherwise it stays 0 and
  // GetPCMLength falls back on the durations.
  if (std::strcmp(m_Container->iformat->name, "wav") == 0 && wave.OpenImage(bytes, m_File.GetSize()) &&
      wave.GetFormat()->wFormatTag == parameters->codec_tag)
    m_BlockSamples = zvn::BlockSamples(parameters, wave.GetSize());
  m_Output.Clear();
  m_Drained = false;
  m_Position = 0;
  return true;
}

// Loops because a packet may give no PCM: it can belong to another stream, be refused, or stay
// inside the decoder for now. A failed read counts as the end and drains the decoder once. False
// means nothing is left. pcm must come in empty, as its whole size is added to the position: 4608
// bytes of 16-bit stereo are 1152 samples.
bool CDirectShowPCMReader::DecodeMore(std::vector<std::uint8_t>& pcm) {
  while (!m_Drained) {
    if (av_read_frame(m_Container, m_Packet) < 0) {
      m_Drained = true;
      m_Decoder.Decode(nullptr, 0, pcm);
    } else {
      if (m_Packet->stream_index == m_Stream) m_Decoder.Decode(m_Packet->data, m_Packet->size, pcm);
      av_packet_unref(m_Packet);
    }
    if (!pcm.empty()) {
      m_Position += pcm.size() / m_Format.nBlockAlign;
      return true;
    }
  }
  return false;
}

std::uint32_t CDirectShowPCMReader::Read(void* buffer, std::uint32_t bytes) {
  if (!buffer || !m_Container) return 0;
  // ReadPieces gets two callbacks: one decodes more PCM, the other goes back to the start for
  // looping.
  return zvn::ReadPieces(
      m_Output, m_Loop, static_cast<std::uint8_t*>(buffer), bytes,
      [this](std::vector<std::uint8_t>& pcm) { return DecodeMore(pcm); }, [this] { return SetCurrentPos(0); });
}

bool CDirectShowPCMReader::SetCurrentPos(std::uint32_t bytes) {
  if (!m_Container) return false;
  const AVStream* stream = m_Container->streams[m_Stream];
  const std::int64_t samples = bytes / m_Format.nBlockAlign;
  // Bytes become samples, then the stream's own time units: 176400 bytes of 44100 Hz stereo are
  // 44100 samples, or 1000 in a time base of 1/1000.
  const std::int64_t ts = av_rescale_q(samples, AVRational{1, static_cast<int>(m_Format.nSamplesPerSec)}, stream->time_base);
  if (av_seek_frame(m_Container, m_Stream, ts, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Sound from before the seek must not be heard after it, so the decoder and m_Output are
  // emptied. A drained decoder also takes no packets until it is flushed, which looping from the
  // end depends on.
  m_Decoder.Flush();
  m_Output.Clear();
  m_Drained = false;
  m_Position = static_cast<std::uint64_t>(samples);
  return true;
}

std::uint32_t CDirectShowPCMReader::GetLength() {
  if (!m_Container) return 0;
  const AVStream* stream = m_Container->streams[m_Stream];
  if (stream->duration > 0) return static_cast<std::uint32_t>(av_rescale_q(stream->duration, stream->time_base, {1, 1000}));
  // The container's duration is in microseconds, hence the division; 0 means the length is
  // unknown.
  return m_Container->duration > 0 ? static_cast<std::uint32_t>(m_Container->duration / 1000) : 0;
}

std::uint32_t CDirectShowPCMReader::GetCurrentPos() {
  if (!m_Container) return static_cast<std::uint32_t>(-1);
  // Counts what has been decoded, which can be ahead of what Read has handed out.
  return static_cast<std::uint32_t>(m_Position * 1000 / m_Format.nSamplesPerSec);
}

std::uint32_t CDirectShowPCMReader::GetPCMLength() {
  if (!m_Container) return 0;
  const AVStream* stream = m_Container->streams[m_Stream];
  const AVRational perSample{1, static_cast<int>(m_Format.nSamplesPerSec)};
  // The exact block count wins, then the stream's duration, then the container's. Durations are
  // rounded up so that a partial last sample counts: 1001 ms at 22050 Hz is 22072.05, so 22073
  // samples.
  std::int64_t samples = 0;
  if (m_BlockSamples > 0)
    samples = static_cast<std::int64_t>(m_BlockSamples);
  else if (stream->duration > 0)
    samples = av_rescale_q_rnd(stream->duration, stream->time_base, perSample, AV_ROUND_UP);
  else if (m_Container->duration > 0)
    samples = av_rescale_q_rnd(m_Container->duration, AVRational{1, AV_TIME_BASE}, perSample, AV_ROUND_UP);
  // Capped instead of wrapping; 44100 Hz stereo reaches the limit after about 6.7 hours.
  return static_cast<std::uint32_t>(std::min<std::int64_t>(samples * m_Format.nBlockAlign, 0xFFFFFFFFll));
}

std::uint32_t CDirectShowPCMReader::SecToBytes(std::uint32_t seconds) {
  return m_Format.nBlockAlign * m_Format.nSamplesPerSec * seconds;
}

std::uint32_t CDirectShowPCMReader::MsToBytes(std::uint32_t ms) { return ms / 1000 * m_Format.nAvgBytesPerSec; }

std::uint32_t CDirectShowPCMReader::BytesToMs(std::uint32_t bytes) {
  // The rate is 0 before a file has been opened, so this avoids dividing by it.
  if (m_Format.nAvgBytesPerSec == 0) return 0;
  // Multiplied in 64 bits, as the product passes 32 bits after about 4.3 million bytes. At 176400
  // bytes a second, 88200 bytes give 500.
  return static_cast<std::uint32_t>(std::uint64_t{bytes} * 1000 / m_Format.nAvgBytesPerSec);
}
