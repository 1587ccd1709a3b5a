/*
 * Decodes a compressed wave source to 16-bit PCM on demand. OpenSource picks one of two Decoder
 * classes by the format tag and moves decoder and source into the object only once the decoder has
 * opened, so a failed open leaves an earlier one in place. Read pulls pieces through DecodeMore
 * into m_Output and hands out the bytes asked for. The decoder keeps a reference to the source and
 * both share its read position, so the source must outlive the decoder, and a jump has to go
 * through Seek with m_Output cleared.
 */
#include "sound/acm_to_pcm.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/error_logger.h"
#include "platform/sj.h"
#include "sound/av_decoder.h"

// Opening is left to the derived classes, since they take different arguments. It must have
// returned kOk before the other methods are called: m_Format is all zero until then and Seek
// divides by its block size.
class vxACMtoPCM::Decoder {
 public:
  virtual ~Decoder() = default;
  // Appends the PCM of the next piece of the source; false, with nothing
  // appended, at the end of the source.
  virtual bool DecodeMore(std::vector<std::uint8_t>& out) = 0;
  // Moves the source and the decoder to a PCM byte offset.
  virtual bool Seek(std::uint32_t pcmBytes) = 0;
  virtual std::uint64_t GetPCMLength() = 0;
  virtual std::uint32_t GetBlockSize() = 0;
  const WAVEFORMATEX& GetFormat() const { return m_Format; }

 protected:
  WAVEFORMATEX m_Format{};
};

namespace {

// The two failures only choose the logged line: kNoDecoder when none could be had for the tag,
// kNoStream when the decoder refused the format or the data.
enum class OpenResult { kOk, kNoDecoder, kNoStream };

// MPEG audio through libmpg123, which reads the source itself so that it
// can scan the frames. The stream it sees is the source's decoder prefix
// followed by the data.
class Mpg123Decoder : public vxACMtoPCM::Decoder {
 public:
  explicit Mpg123Decoder(CWaveSourceBase& source) : m_Source(source), m_Prefix(source.GetDecoderPrefix()) {}
  ~Mpg123Decoder() override {
    if (m_Handle) mpg123_delete(m_Handle);
  }
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

  OpenResult Open() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = 0;
    m_Handle = mpg123_new(nullptr, &error);
    if (!m_Handle) return OpenResult::kNoDecoder;
    // Settings come before the stream is opened. Clearing the format table and then allowing only
    // signed 16-bit at each rate keeps the library from choosing another encoding, which m_Format
    // could not describe.
    mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(m_Handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
      mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(m_Handle, ReadCallback, SeekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_Handle, this) != MPG123_OK)
      return OpenResult::kNoStream;
    // The scan walks all frames, so that mpg123_length can give a counted length instead of an
    // estimate. Its result is not checked: a stream that cannot be scanned may still play.
    mpg123_scan(m_Handle);
    long rate = 0;
    int channels = 0, encoding = 0;
    // Finding the format takes reading into the stream, hence the seek back to sample 0 before the
    // first DecodeMore.
    if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0 ||
        mpg123_seek(m_Handle, 0, SEEK_SET) < 0)
      return OpenResult::kNoStream;
    m_Format = Pcm16Format(channels, rate);
    // The length is in samples per channel and negative when unknown, which is kept as 0.
    const off_t samples = mpg123_length(m_Handle);
    m_Samples = samples > 0 ? static_cast<std::uint64_t>(samples) : 0;
    return OpenResult::kOk;
  }

  bool DecodeMore(std::vector<std::uint8_t>& out) override {
    std::uint8_t piece[16384];
    for (;;) {
      std::size_t done = 0;
      const int r = mpg123_read(m_Handle, piece, sizeof piece, &done);
      // The samples are taken before r is looked at, because the last read can report the end or
      // an error and still deliver some. The call after it then returns false.
      out.insert(out.end(), piece, piece + done);
      if (done > 0) return true;
      // A new format is announced once, with no samples; anything else that
      // yields nothing is the end.
      if (r != MPG123_NEW_FORMAT) return false;
    }
  }

  bool Seek(std::uint32_t pcmBytes) override {
    // libmpg123 seeks by sample, so a byte offset inside one is rounded down: 10 bytes of 16-bit
    // stereo become 10 / 4 = sample 2.
    return mpg123_seek(m_Handle, static_cast<off_t>(pcmBytes / m_Format.nBlockAlign), SEEK_SET) >= 0;
  }
  std::uint64_t GetPCMLength() override { return m_Samples * m_Format.nBlockAlign; }
  std::uint32_t GetBlockSize() override {
    // One frame is the block here. With 1152 samples per frame in stereo that makes 1152 * 4 =
    // 4608 bytes.
    const int samples = mpg123_spf(m_Handle);
    return samples > 0 ? static_cast<std::uint32_t>(samples) * m_Format.nBlockAlign : 0;
  }

 private:
  static mpg123_ssize_t ReadCallback(void* self, void* buffer, std::size_t bytes) {
    auto* d = static_cast<Mpg123Decoder*>(self);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    // One request may span the prefix and the data. With a prefix of 4 bytes, offset 0 and 10
    // bytes wanted, 4 are copied from the prefix and 6 are read from the source. A result of 0
    // tells libmpg123 that the stream has ended.
    if (d->m_Offset < static_cast<std::int64_t>(d->m_Prefix.size())) {
      got = std::min(bytes, d->m_Prefix.size() - static_cast<std::size_t>(d->m_Offset));
      std::memcpy(out, d->m_Prefix.data() + d->m_Offset, got);
    }
    const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(bytes - got, 1u << 30));
    got += d->m_Source.Read(out + got, chunk);
    d->m_Offset += static_cast<std::int64_t>(got);
    return static_cast<mpg123_ssize_t>(got);
  }
  static off_t SeekCallback(void* self, off_t offset, int whence) {
    auto* d = static_cast<Mpg123Decoder*>(self);
    // Offsets count the prefix too, so a seek from the end must start from prefix plus data.
    const std::int64_t total = static_cast<std::int64_t>(d->m_Prefix.size()) + d->m_Source.GetSize();
    std::int64_t to = offset;
    if (whence == SEEK_CUR) to += d->m_Offset;
    else if (whence == SEEK_END) to += total;
    else if (whence != SEEK_SET) return -1;
    if (to < 0 || to > total) return -1;
    // The source is always placed from its start. With a prefix of 4, offset 100 skips 96 bytes of
    // data, while an offset within the prefix leaves the source at 0 and ReadCallback supplies the
    // rest of the prefix first.
    d->m_Source.Reset();
    const std::int64_t intoData = to - static_cast<std::int64_t>(d->m_Prefix.size());
    if (intoData > 0) d->m_Source.Skip(static_cast<std::int32_t>(std::min<std::int64_t>(intoData, 0x7FFFFFFF)));
    d->m_Offset = to;
    return static_cast<off_t>(to);
  }

  CWaveSourceBase& m_Source;
  std::string_view m_Prefix;
  mpg123_handle* m_Handle = nullptr;
  std::int64_t m_Offset = 0;  // in the prefixed stream
  std::uint64_t m_Samples = 0;
};

// Any other tag: the FFmpeg decoder that its RIFF table names, fed whole
// blocks of the source.
class CodecDecoder : public vxACMtoPCM::Decoder {
 public:
  explicit CodecDecoder(CWaveSourceBase& source) : m_Source(source) {}
  ~CodecDecoder() override { avcodec_parameters_free(&m_Parameters); }
  CodecDecoder(const CodecDecoder&) = delete;
  CodecDecoder& operator=(const CodecDecoder&) = delete;

  // Translates the wave format into FFmpeg's parameters. The codec's extra bytes are read from the
  // memory right behind f, so f must be the source's own format block and not a copy of the
  // structure.
  OpenResult Open(const WAVEFORMATEX& f) {
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    const AVCodecID id = av_codec_get_id(tables, f.wFormatTag);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    m_Parameters = avcodec_parameters_alloc();
    if (!codec || !m_Parameters) return OpenResult::kNoDecoder;
    AVCodecParameters& p = *m_Parameters;
    p.codec_type = AVMEDIA_TYPE_AUDIO;
    p.codec_id = id;
    p.codec_tag = f.wFormatTag;
    av_channel_layout_default(&p.ch_layout, f.nChannels);
    p.sample_rate = static_cast<int>(std::min<std::uint32_t>(f.nSamplesPerSec, 0x7FFFFFFF));
    p.block_align = f.nBlockAlign;
    p.bits_per_coded_sample = f.wBitsPerSample;
    p.bit_rate = std::int64_t{f.nAvgBytesPerSec} * 8;
    if (f.cbSize > 0) {
      // The buffer must come from FFmpeg's allocator because avcodec_parameters_free releases it,
      // and the zeroed padding is there for decoders that read a little past the end.
      p.extradata = static_cast<std::uint8_t*>(av_mallocz(f.cbSize + AV_INPUT_BUFFER_PADDING_SIZE));
      if (!p.extradata) return OpenResult::kNoStream;
      std::memcpy(p.extradata, reinterpret_cast<const std::uint8_t*>(&f) + sizeof f, f.cbSize);
      p.extradata_size = f.cbSize;
    }
    if (!m_Decoder.Open(codec, m_Parameters)) return OpenResult::kNoStream;
    m_Format = m_Decoder.GetFormat();
    m_Align = f.nBlockAlign;
    m_SourceRate = f.nAvgBytesPerSec;
    // Stays 0 when the codec has no fixed sample count per block. Seek and GetPCMLength then take
    // their other branch, and GetBlockSize reports 0.
    m_BlockSamples = zvn::PacketSamples(m_Parameters, m_Align);
    // Packets of whole blocks, some 4 KiB at a time.
    m_Packet.resize(std::max<std::size_t>(1, 4096 / m_Align) * m_Align + AV_INPUT_BUFFER_PADDING_SIZE);
    return OpenResult::kOk;
  }

  bool DecodeMore(std::vector<std::uint8_t>& out) override {
    while (!m_Drained) {
      // The padding is not part of the request. Blocks of 1024 bytes give packets of 4 * 1024 =
      // 4096, and blocks of 6000 give packets of one block.
      const std::size_t size = m_Packet.size() - AV_INPUT_BUFFER_PADDING_SIZE;
      const std::uint32_t got = m_Source.Read(m_Packet.data(), static_cast<std::uint32_t>(size));
      // Clears the padding and, after a short read, what the previous packet left behind.
      std::fill(m_Packet.begin() + got, m_Packet.end(), std::uint8_t{0});
      // An empty packet makes the decoder give up the samples it still holds. After that it takes
      // no more input until Seek flushes it, which m_Drained remembers.
      if (got == 0) {
        m_Drained = true;
        m_Decoder.Decode(nullptr, 0, out);
      } else {
        // A damaged block costs its samples only.
        m_Decoder.Decode(m_Packet.data(), static_cast<int>(got), out);
      }
      // Some packets yield nothing yet, so the loop goes on to the next. The test looks at the
      // whole vector, so out has to come in empty for that.
      if (!out.empty()) return true;
    }
    return false;
  }

  bool Seek(std::uint32_t pcmBytes) override {
    // Rounds down to a block start, as decoding can only begin there. With 1000 samples and 1024
    // bytes per block, PCM byte 10000 of 16-bit stereo is sample 2500, in block 2, so 2048 source
    // bytes are skipped and play resumes at sample 2000. Without a block count the ratio of the
    // byte rates gives the place.
    std::uint64_t sourceBytes;
    if (m_BlockSamples > 0)
      sourceBytes = std::uint64_t{pcmBytes} / m_Format.nBlockAlign / m_BlockSamples * m_Align;
    else if (m_Format.nAvgBytesPerSec > 0)
      sourceBytes = std::uint64_t{pcmBytes} * m_SourceRate / m_Format.nAvgBytesPerSec / m_Align * m_Align;
    else
      sourceBytes = 0;
    m_Source.Reset();
    if (sourceBytes > 0) m_Source.Skip(static_cast<std::int32_t>(std::min<std::uint64_t>(sourceBytes, 0x7FFFFFFF)));
    // Drops what the decoder remembers of the old position and lets it take packets again after a
    // drain.
    m_Decoder.Flush();
    m_Drained = false;
    return true;
  }

  std::uint64_t GetPCMLength() override {
    // Block formats are counted block by block; otherwise the whole data is measured as if it were
    // one packet.
    const std::uint32_t size = m_Source.GetSize();
    const std::uint64_t samples = m_BlockSamples > 0 ? zvn::BlockSamples(m_Parameters, size) : zvn::PacketSamples(m_Parameters, size);
    return samples * m_Format.nBlockAlign;
  }
  std::uint32_t GetBlockSize() override { return m_BlockSamples * m_Format.nBlockAlign; }

 private:
  CWaveSourceBase& m_Source;
  AVCodecParameters* m_Parameters = nullptr;
  zvn::ZAvDecoder m_Decoder;
  std::vector<std::uint8_t> m_Packet;
  std::uint32_t m_Align = 1;
  std::uint32_t m_SourceRate = 0;
  std::uint32_t m_BlockSamples = 0;
  bool m_Drained = false;
};

}  // namespace

CPCMReaderBase* CreateACMtoPCM() { return new vxACMtoPCM; }

vxACMtoPCM::vxACMtoPCM() = default;

// Members are destroyed in reverse order of declaration, which would free m_Source before the
// decoder that refers to it, so the decoder goes first by hand.
vxACMtoPCM::~vxACMtoPCM() { m_Decoder.reset(); }

bool vxACMtoPCM::Open(const std::string& name) {
  CWaveSourceBase* source = OpenWaveSource(name);
  return source && OpenSource(source);
}

bool vxACMtoPCM::OpenSource(CWaveSourceBase* source) {
  // Ownership is taken at once, so every early return frees the source. The decoder is declared
  // later and is therefore destroyed before it.
  std::unique_ptr<CWaveSourceBase> held(source);
  const WAVEFORMATEX* format = held->GetFormat();
  if (!format) {
    ErrorLogger().Out("%s", "vxACMtoPCM:getWaveFotmat失敗"_sj);
    return false;
  }
  // Plain PCM is turned down without a log line.
  if (format->wFormatTag == WAVE_FORMAT_PCM) return false;
  std::unique_ptr<Decoder> decoder;
  OpenResult result;
  if (format->wFormatTag == WAVE_FORMAT_MPEGLAYER3 || format->wFormatTag == WAVE_FORMAT_MPEG) {
    auto mpeg = std::make_unique<Mpg123Decoder>(*held);
    result = mpeg->Open();
    decoder = std::move(mpeg);
  } else {
    auto codec = std::make_unique<CodecDecoder>(*held);
    result = codec->Open(*format);
    decoder = std::move(codec);
  }
  if (result == OpenResult::kNoDecoder) {
    ErrorLogger().Out("vxACMtoPCM::open acmFormatSuggest. No such ACM? %x", format->wFormatTag);
    return false;
  }
  if (result == OpenResult::kNoStream) {
    ErrorLogger().Out("vxACMtoPCM::open acmStreamOpen. No such ACM? %x", format->wFormatTag);
    return false;
  }
  // The order matters when a source is already open: assigning the decoder first destroys the old
  // one while the old source still exists.
  m_Decoder = std::move(decoder);
  m_Source = std::move(held);
  m_SourceFormat = format;
  m_PcmFormat = m_Decoder->GetFormat();
  m_BlockSize = m_Decoder->GetBlockSize();
  // An unknown block size is only logged; the object works without it.
  if (m_BlockSize == 0) ErrorLogger().Out("%s", "Minimun BUffer Unknowm.");
  m_Output.Clear();
  return true;
}

// The result does not show the end of the data: it equals the request unless the buffer or the
// decoder is missing, which gives 0.
std::uint32_t vxACMtoPCM::Read(void* buffer, std::uint32_t bytes) {
  if (!buffer || !m_Decoder) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  const std::uint32_t done = zvn::ReadPieces(
      m_Output, m_Loop, out, bytes, [this](std::vector<std::uint8_t>& pcm) { return m_Decoder->DecodeMore(pcm); },
      [this] { return m_Decoder->Seek(0); });
  // Silence behind the end counts as read: the request is always filled.
  std::memset(out + done, 0, bytes - done);
  return bytes;
}

bool vxACMtoPCM::SetCurrentPos(std::uint32_t bytes) {
  if (!m_Decoder) return false;
  // PCM decoded ahead belongs to the old position and would otherwise be heard before the new one.
  m_Output.Clear();
  return m_Decoder->Seek(bytes);
}

std::uint32_t vxACMtoPCM::GetPCMLength() {
  if (!m_Decoder) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(m_Decoder->GetPCMLength(), 0xFFFFFFFFu));
}

std::uint32_t vxACMtoPCM::GetLength() {
  if (m_PcmFormat.nAvgBytesPerSec == 0) return 0;
  // Milliseconds, computed in 64 bits: ten minutes at 176400 bytes per second are 105840000 bytes,
  // and 1000 times that no longer fits 32.
  return static_cast<std::uint32_t>(std::uint64_t{GetPCMLength()} * 1000 / m_PcmFormat.nAvgBytesPerSec);
}

// Milliseconds from the compressed bytes taken so far at the source's byte rate: 32000 bytes at
// 16000 per second are 2000 ms. Since the source is read in whole packets, this can run ahead of
// the PCM handed out.
std::uint32_t vxACMtoPCM::GetCurrentPos() {
  if (!m_Source || SourceBytesPerSec() == 0) return 0;
  return static_cast<std::uint32_t>(std::uint64_t{m_Source->GetCurrentPos()} * 1000 / SourceBytesPerSec());
}

std::uint32_t vxACMtoPCM::SecToBytes(std::uint32_t seconds) { return seconds * m_PcmFormat.nAvgBytesPerSec; }

std::uint32_t vxACMtoPCM::MsToBytes(std::uint32_t ms) { return ms / 1000 * m_PcmFormat.nAvgBytesPerSec; }

// Uses the source's byte rate, so it counts compressed bytes, unlike SecToBytes, which yields PCM
// bytes.
std::uint32_t vxACMtoPCM::BytesToMs(std::uint32_t bytes) {
  if (SourceBytesPerSec() == 0) return 0;
  return static_cast<std::uint32_t>(std::uint64_t{bytes} * 1000 / SourceBytesPerSec());
}
