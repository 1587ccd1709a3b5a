// Sound fixtures made at test time: tones, our own RIFF WAVE writer, Ogg
// Vorbis through libvorbisenc and the FFmpeg encoders, plus the libraries'
// own direct decodes that lossy results are compared with. Programs that
// include this link vorbisenc, libmpg123 and FFmpeg.
#pragma once

#include <mpg123.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zvn::testing {

// Interleaved 16-bit samples: a chord that differs per channel, so that
// swapped or dropped channels show.
inline std::vector<std::int16_t> Tone(int channels, int rate, double seconds, double base = 440.0) {
  // The cast drops any part of a frame, so 0.5 s at 22050 Hz gives 11025 frames.
  const auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<std::int16_t> out(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      const double t = static_cast<double>(i) / rate;
      // Each further channel adds half the base: 440 Hz on channel 0, 660 Hz on channel 1, 880 Hz
      // on channel 2.
      const double f = base * (1 + 0.5 * c);
      // The two sines together stay within 12000 either way, so the cast to 16 bits cannot
      // overflow.
      out[i * channels + c] = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * f * t) + 3000 * std::sin(2 * M_PI * 3.1 * f * t));
    }
  return out;
}

// Copies the samples as they lie in memory, so the bytes suit a WAVE only on a little-endian
// machine.
inline std::string PcmBytes(const std::vector<std::int16_t>& samples) {
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

// Low byte first: 0x1234 becomes 34 12. Bits above the lower 16 are dropped.
inline std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A RIFF chunk with its pad byte.
inline std::string Chunk(const std::string& id, const std::string& body) {
  // The size field counts the body without its pad byte: a 3-byte body says 3 but takes 4 + 4 + 3
  // + 1 = 12 bytes. The id has to be four characters long.
  std::string c = id + Le32(static_cast<std::uint32_t>(body.size())) + body;
  if (body.size() & 1) c.push_back('\0');
  return c;
}

// The 10-byte header of an ID3v2 tag of that major version, flags and size.
inline std::string Id3v2Header(int major, int flags, std::uint32_t size) {
  std::string t = "ID3";
  t.push_back(static_cast<char>(major));
  t.push_back('\0');
  t.push_back(static_cast<char>(flags));
  // Seven bits go into each byte, highest first, with the top bit clear: 257 becomes 00 00 02 01.
  // Bits from the 29th up are lost.
  for (int shift : {21, 14, 7, 0}) t.push_back(static_cast<char>(size >> shift & 0x7F));
  return t;
}

// What FmtBody turns into a fmt chunk. The defaults describe 16-bit mono PCM, with the two derived
// fields left to FmtBody.
struct WaveFmt {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint32_t byteRate = 0;  // 0: worked out for PCM
  std::uint16_t align = 0;     // 0: worked out for PCM
  std::uint16_t bits = 16;
  std::string extra;  // the bytes behind cbSize
};

// Leaves extra empty; a caller whose codec needs those bytes sets them on the result. Zeros for
// byteRate and align still mean that FmtBody works them out.
inline WaveFmt WaveFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate,
                     std::uint16_t align, std::uint16_t bits) {
  WaveFmt s;
  s.tag = tag;
  s.channels = channels;
  s.rate = rate;
  s.byteRate = byteRate;
  s.align = align;
  s.bits = bits;
  return s;
}

inline std::string FmtBody(const WaveFmt& s) {
  // Bits round up to whole bytes, so 12-bit stereo gives 2 * 2 = 4 bytes per frame.
  const unsigned align = s.align ? s.align : s.channels * ((s.bits + 7) / 8);
  const std::uint32_t rate = s.byteRate ? s.byteRate : align * s.rate;
  std::string b = Le16(s.tag) + Le16(s.channels) + Le32(s.rate) + Le32(rate) + Le16(align) + Le16(s.bits);
  // Plain PCM stops at 16 bytes. Any other tag carries the length field even when there are no
  // extra bytes, which makes 18.
  if (s.tag != 1 || !s.extra.empty()) b += Le16(static_cast<unsigned>(s.extra.size())) + s.extra;
  return b;
}

// "RIFF" size "WAVE", then the chunks as given.
inline std::string Riff(const std::string& chunks) {
  // The size counts the word WAVE and the chunks, but not the 8 bytes of the RIFF id and the size
  // itself.
  return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

inline std::string MakeWave(const WaveFmt& s, const std::string& data) {
  return Riff(Chunk("fmt ", FmtBody(s)) + Chunk("data", data));
}

// Samples pass through four stages: the analysis buffer, blocks, packets and pages; each inner
// loop empties one stage before more goes in. The serial marks the logical stream.
inline std::string EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate, float quality,
                             long serial = 1) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) throw std::runtime_error("vorbisenc");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));
  std::string out;
  ogg_page og;
  // Without flush a page comes out only when libogg has gathered enough for one; with flush the
  // partly filled page comes out too.
  auto pages = [&](bool flush) {
    while ((flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) != 0) {
      out.append(reinterpret_cast<char*>(og.header), og.header_len);
      out.append(reinterpret_cast<char*>(og.body), og.body_len);
    }
  };
  ogg_packet h[3];
  vorbis_analysis_headerout(&vd, &vc, &h[0], &h[1], &h[2]);
  for (auto& p : h) ogg_stream_packetin(&os, &p);
  // Vorbis wants its audio to begin on a fresh page, so the three headers are flushed before any
  // sample goes in.
  pages(true);
  const std::size_t frames = pcm.size() / channels;
  // There is no end condition here because one more round with n = 0 must follow the samples: 5000
  // frames run as 4096, 904, 0.
  for (std::size_t at = 0;; at += 4096) {
    const std::size_t n = at < frames ? std::min<std::size_t>(4096, frames - at) : 0;
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(at + i) * channels + c] / 32768.0f;
    }
    // A count of zero tells the encoder that the input has ended, so that it releases the last
    // blocks and marks the end of the stream.
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // With no packet passed here, the block goes through the bitrate management, and the packets
      // are collected from there.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        pages(false);
      }
    }
    if (n == 0) break;
  }
  pages(true);
  // Taken down in reverse order: the block refers to the dsp state, and that refers to the info,
  // which therefore goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// vorbisfile over the bytes, as a program would use it on a file.
inline std::string DecodeOggDirectly(const std::string& ogg) {
  std::FILE* f = std::tmpfile();
  if (!f || std::fwrite(ogg.data(), 1, ogg.size(), f) != ogg.size()) throw std::runtime_error("tmpfile");
  std::rewind(f);
  OggVorbis_File vf;
  // Once this succeeds the file belongs to vf; ov_clear closes it, which also removes the
  // temporary file.
  if (ov_open(f, &vf, nullptr, 0) != 0) throw std::runtime_error("ov_open");
  std::string out;
  char buf[8192];
  int section = 0;
  // The reads ask for little-endian, 2-byte, signed samples. Zero means the end and a negative
  // value an error, and either one stops the loop.
  long n;
  while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ov_clear(&vf);
  return out;
}

// libmpg123 fed the bytes, 16-bit output.
inline std::string DecodeMp3Directly(const std::string& mp3) {
  mpg123_init();
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Every output format is struck out first, so that only signed 16-bit, mono or stereo, can be
  // chosen at the rates enabled below.
  mpg123_format_none(mh);
  const long* rates;
  std::size_t count;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(mh);
  std::string out;
  std::vector<unsigned char> buf(1 << 16);
  std::size_t done = 0;
  // The whole input goes in with this call; the later ones pass none and only fetch what is still
  // to be decoded.
  int r = mpg123_decode(mh, reinterpret_cast<const unsigned char*>(mp3.data()), mp3.size(), buf.data(), buf.size(), &done);
  for (;;) {
    out.append(reinterpret_cast<char*>(buf.data()), done);
    // A new format is reported ahead of its samples, so it must not end the loop. Running out of
    // input does, and so does an error.
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    r = mpg123_decode(mh, nullptr, 0, buf.data(), buf.size(), &done);
  }
  mpg123_delete(mh);
  return out;
}

// One stream encoded by an FFmpeg encoder: its packets back to back, with
// the WAVE format that describes them.
struct Encoded {
  std::string data;
  WaveFmt format;
  // Samples per channel in each frame handed to the encoder, 1024 if the encoder sets no size of
  // its own.
  int frameSize = 0;
};

// Feeds the samples frame by frame, collects packets after each one, then fills in the WAVE format
// from the context while it is still open. An unknown encoder, or one that will not open, throws
// with its name.
inline Encoded EncodeWithFfmpeg(const char* encoder, const std::vector<std::int16_t>& pcm, int channels, int rate,
                                std::int64_t bitRate = 0) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) throw std::runtime_error(encoder);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  av_channel_layout_default(&ctx->ch_layout, channels);
  ctx->sample_rate = rate;
  ctx->sample_fmt = codec->sample_fmts[0];
  ctx->bit_rate = bitRate;
  ctx->time_base = {1, rate};
  if (avcodec_open2(ctx, codec, nullptr) < 0) throw std::runtime_error(encoder);
  const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1024;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  Encoded e;
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, pkt) == 0) {
      e.data.append(reinterpret_cast<char*>(pkt->data), static_cast<std::size_t>(pkt->size));
      av_packet_unref(pkt);
    }
  };
  const std::size_t frames = pcm.size() / channels;
  // Such encoders take a short last frame; others with a fixed size get it filled up with silence.
  // With 2500 samples and a size of 1152, the third frame has 196 samples or 1152.
  const bool smallLast = codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
  for (std::size_t at = 0; at < frames; at += frameSize) {
    const int n = static_cast<int>(std::min<std::size_t>(frameSize, frames - at));
    // Sample count, format and layout have to be set before av_frame_get_buffer, which sizes the
    // planes by them.
    frame->nb_samples = smallLast || ctx->frame_size == 0 ? n : frameSize;
    frame->format = ctx->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
    frame->sample_rate = rate;
    av_frame_get_buffer(frame, 0);
    for (int i = 0; i < frame->nb_samples; ++i)
      for (int c = 0; c < channels; ++c) {
        const std::int16_t s = i < n ? pcm[(at + i) * channels + c] : 0;
        switch (ctx->sample_fmt) {
          case AV_SAMPLE_FMT_S16: reinterpret_cast<std::int16_t*>(frame->data[0])[i * channels + c] = s; break;
          case AV_SAMPLE_FMT_S16P: reinterpret_cast<std::int16_t*>(frame->extended_data[c])[i] = s; break;
          // The sample moves to the upper 16 bits. The lowest, -32768, becomes exactly the lowest
          // 32-bit value, so nothing overflows.
          case AV_SAMPLE_FMT_S32P: reinterpret_cast<std::int32_t*>(frame->extended_data[c])[i] = s * 65536; break;
          case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->extended_data[c])[i] = s / 32768.0f; break;
          default: throw std::runtime_error("sample format");
        }
      }
    // The time base is 1 / rate, so a time stamp is simply the index of the frame's first sample.
    frame->pts = static_cast<std::int64_t>(at);
    avcodec_send_frame(ctx, frame);
    // This drops the buffer and resets the fields, which is why each pass sets them all again.
    av_frame_unref(frame);
    drain();
  }
  // A null frame starts the flush; the drain after it fetches the packets the encoder was still
  // holding back.
  avcodec_send_frame(ctx, nullptr);
  drain();
  const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
  WaveFmt& f = e.format;
  f.tag = static_cast<std::uint16_t>(av_codec_get_tag(tables, codec->id));
  f.channels = static_cast<std::uint16_t>(channels);
  f.rate = static_cast<std::uint32_t>(rate);
  f.bits = static_cast<std::uint16_t>(ctx->bits_per_coded_sample);
  f.align = static_cast<std::uint16_t>(ctx->block_align > 0 ? ctx->block_align : 1);
  // These codecs use one byte per sample, so a block is one byte for each channel.
  if (codec->id == AV_CODEC_ID_PCM_ALAW || codec->id == AV_CODEC_ID_PCM_MULAW) {
    f.align = static_cast<std::uint16_t>(channels);
    f.bits = 8;
  }
  // Without a bit rate it follows from the block: 256 bytes for 505 samples at 22050 Hz give 256 *
  // 22050 / 505 = 11177. The 64-bit product keeps large values from overflowing.
  f.byteRate = ctx->bit_rate > 0 ? static_cast<std::uint32_t>(ctx->bit_rate / 8)
                                 : static_cast<std::uint32_t>(std::int64_t{f.align} * rate / (ctx->frame_size > 0 ? ctx->frame_size : 1));
  if (ctx->extradata_size > 0) f.extra.assign(reinterpret_cast<char*>(ctx->extradata), static_cast<std::size_t>(ctx->extradata_size));
  // For this tag 2 + 4 + 2 + 2 + 2 = 12 bytes are built here and replace whatever the encoder
  // supplied; the third field repeats the block size.
  if (f.tag == 0x55) f.extra = Le16(1) + Le32(2) + Le16(f.align) + Le16(1) + Le16(1393);
  e.frameSize = frameSize;
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  return e;
}

// libavcodec over a WAVE's data one block at a time, 16-bit interleaved.
inline std::string DecodeBlocksDirectly(const WaveFmt& f, const std::string& data) {
  const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
  const AVCodec* codec = avcodec_find_decoder(av_codec_get_id(tables, f.tag));
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  av_channel_layout_default(&ctx->ch_layout, f.channels);
  ctx->sample_rate = static_cast<int>(f.rate);
  ctx->block_align = f.align;
  ctx->bits_per_coded_sample = f.bits;
  if (!f.extra.empty()) {
    // The context frees this memory itself, so it has to come from FFmpeg's allocator, with the
    // zeroed padding that its bit readers may run into.
    ctx->extradata = static_cast<std::uint8_t*>(av_mallocz(f.extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(ctx->extradata, f.extra.data(), f.extra.size());
    ctx->extradata_size = static_cast<int>(f.extra.size());
  }
  if (avcodec_open2(ctx, codec, nullptr) < 0) throw std::runtime_error("decoder");
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::string out;
  std::vector<std::uint8_t> block;
  // The block size is the step, so it must not be zero. The last block may be short: 1000 bytes in
  // blocks of 256 end with one of 232.
  for (std::size_t at = 0; at < data.size(); at += f.align) {
    const std::size_t n = std::min<std::size_t>(f.align, data.size() - at);
    block.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
    block.resize(n + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    pkt->data = block.data();
    pkt->size = static_cast<int>(n);
    // A block the decoder refuses is passed over and adds no samples; decoding goes on with the
    // next.
    if (avcodec_send_packet(ctx, pkt) < 0) continue;
    while (avcodec_receive_frame(ctx, frame) == 0) {
      const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format));
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int c = 0; c < f.channels; ++c) {
          // Samples are read as 16-bit whatever the frame's format, so this suits codecs that
          // decode to S16 or S16P.
          const auto* p = reinterpret_cast<const std::int16_t*>(planar ? frame->extended_data[c] : frame->data[0]);
          const std::int16_t s = planar ? p[i] : p[i * f.channels + c];
          out.append(reinterpret_cast<const char*>(&s), 2);
        }
      av_frame_unref(frame);
    }
  }
  av_frame_free(&frame);
  // The packet only borrowed the bytes of block, so the pointer is taken back before the packet is
  // freed.
  pkt->data = nullptr;
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  return out;
}

}  // namespace zvn::testing
