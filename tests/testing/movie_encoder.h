// Movies made at test time with FFmpeg's own encoders: solid-colour pictures
// (a colour per time) and an optional tone. Programs that include this link
// FFmpeg.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace movie_testing {

// Encodes a described movie straight into a file. WriteMovie opens an encoder and a stream for
// picture and sound, writes the header, then makes pictures and blocks of sound in time order and
// passes each through Flush, which moves finished packets to the muxer. Positions count in
// pictures and in samples, each in its encoder's time base, until Flush converts them to the
// stream's. At the end the encoders are drained before the trailer is written, and everything is
// released on the same path whether or not a step failed.
struct MovieSpec {
  const char* container = "mpeg";  // FFmpeg muxer name
  AVCodecID video = AV_CODEC_ID_MPEG1VIDEO;  // AV_CODEC_ID_NONE: no picture
  AVCodecID audio = AV_CODEC_ID_MP2;         // AV_CODEC_ID_NONE: no sound
  int width = 320;
  int height = 240;
  int fps = 25;
  double seconds = 1.0;
  double soundSeconds = -1;  // the sound's own length when not negative
  // 0xRRGGBB of the picture at a time in seconds.
  std::function<std::uint32_t(double)> colour = [](double) { return 0xFF0000u; };
  // A grain over the colour that moves every picture, so that the codecs
  // have the work of a real movie.
  bool grain = false;
};

inline void AddGrain(AVFrame* f, std::int64_t picture) {
  for (int y = 0; y < f->height; ++y) {
    std::uint8_t* row = f->data[0] + y * f->linesize[0];
    for (int x = 0; x < f->width; ++x) {
      // Picture and position enter the hash together, so the same pattern slides 3 pixels left and
      // 2 up with each picture. The unsigned arithmetic wraps by definition.
      std::uint32_t h = static_cast<std::uint32_t>(x + 3 * picture) * 2654435761u ^ static_cast<std::uint32_t>(y + 2 * picture) * 40503u;
      h ^= h >> 15;
      // The low 6 bits give an offset from -32 to 31; the clamp keeps the result in the limited
      // luma range.
      row[x] = static_cast<std::uint8_t>(std::clamp(row[x] + static_cast<int>(h & 63) - 32, 16, 235));
    }
  }
}

inline void FillYuv(AVFrame* f, std::uint32_t rgb) {
  const double r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  // Limited-range conversion: pure red 0xFF0000 gives y 82, u 90, v 240.
  const auto y = static_cast<std::uint8_t>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
  const auto u = static_cast<std::uint8_t>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
  const auto v = static_cast<std::uint8_t>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
  for (int row = 0; row < f->height; ++row) std::memset(f->data[0] + row * f->linesize[0], y, f->width);
  // The chroma planes have half the size, rounded up so that an odd last row or column is covered:
  // height 5 needs 3 rows.
  for (int row = 0; row < (f->height + 1) / 2; ++row) {
    std::memset(f->data[1] + row * f->linesize[1], u, (f->width + 1) / 2);
    std::memset(f->data[2] + row * f->linesize[2], v, (f->width + 1) / 2);
  }
}

struct Output {
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
};

// Sends one frame, or null to start draining, and writes every packet the encoder has ready. An
// encoder may hold frames back, so no packet after a frame is no failure; only a refused frame
// returns false.
inline bool Flush(AVFormatContext* out, Output& o, AVFrame* frame) {
  if (avcodec_send_frame(o.codec, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(o.codec, packet) >= 0) {
    // The muxer may pick another stream time base when the header is written. With 1/90000,
    // picture 1 at 25 fps becomes 3600.
    av_packet_rescale_ts(packet, o.codec->time_base, o.stream->time_base);
    packet->stream_index = o.stream->index;
    // Takes over the packet's data and leaves the packet blank, so the loop can use it again.
    av_interleaved_write_frame(out, packet);
  }
  av_packet_free(&packet);
  return true;
}

// Writes the movie to path; false when an encoder or the muxer is missing.
inline bool WriteMovie(const std::string& path, const MovieSpec& spec) {
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, spec.container, path.c_str()) < 0) return false;
  Output video, audio;
  bool ok = true;
  // Sets up one encoder with its stream. On failure a context already allocated stays in o.codec
  // and is freed at the end of WriteMovie.
  auto add = [&](AVCodecID id, Output& o, auto configure) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return false;
    o.codec = avcodec_alloc_context3(codec);
    configure(o.codec, codec);
    // Must be set before the encoder opens, because it decides whether the codec headers go into
    // the extradata or into the packets.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) o.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(o.codec, codec, nullptr) < 0) return false;
    o.stream = avformat_new_stream(out, nullptr);
    // Copied after opening, when the encoder has filled in its final parameters and extradata.
    avcodec_parameters_from_context(o.stream->codecpar, o.codec);
    o.stream->time_base = o.codec->time_base;
    return true;
  };
  if (spec.video != AV_CODEC_ID_NONE)
    ok = ok && add(spec.video, video, [&](AVCodecContext* c, const AVCodec*) {
      c->width = spec.width;
      c->height = spec.height;
      c->time_base = AVRational{1, spec.fps};
      c->framerate = AVRational{spec.fps, 1};
      // Both formats have the same 4:2:0 plane layout, so the fill functions serve either.
      c->pix_fmt = spec.video == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
      c->gop_size = spec.fps / 2;
      c->bit_rate = 2000000;
      c->max_b_frames = 0;
    });
  if (spec.audio != AV_CODEC_ID_NONE)
    ok = ok && add(spec.audio, audio, [&](AVCodecContext* c, const AVCodec* codec) {
      c->sample_rate = 44100;
      av_channel_layout_default(&c->ch_layout, 2);
      c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
      c->bit_rate = 192000;
      c->time_base = AVRational{1, 44100};
    });
  if (ok && !(out->oformat->flags & AVFMT_NOFILE)) ok = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(out, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  std::int64_t videoFrames = video.codec ? std::llround(spec.seconds * spec.fps) : 0;
  std::int64_t samples = audio.codec ? std::llround((spec.soundSeconds >= 0 ? spec.soundSeconds : spec.seconds) * 44100) : 0;
  std::int64_t nextVideo = 0, nextSample = 0;
  while (ok && (nextVideo < videoFrames || nextSample < samples)) {
    // The stream that is behind goes next. At 25 fps picture 1 starts at sample 1764, so with
    // blocks of 1152 samples it waits until two blocks (2304) are out. Once one stream is finished
    // the other runs on alone.
    const bool doVideo = nextVideo < videoFrames &&
                         (nextSample >= samples || nextVideo * 44100 / spec.fps <= nextSample);
    // Drops the last buffer, which the encoder may still reference, so that a new one is allocated
    // and not overwritten under it.
    av_frame_unref(frame);
    if (doVideo) {
      frame->format = video.codec->pix_fmt;
      frame->width = spec.width;
      frame->height = spec.height;
      av_frame_get_buffer(frame, 0);
      FillYuv(frame, spec.colour(double(nextVideo) / spec.fps));
      if (spec.grain) AddGrain(frame, nextVideo);
      frame->pts = nextVideo++;
      ok = Flush(out, video, frame);
    } else {
      // A frame_size of 0 means that the encoder takes any block length. Blocks are always full,
      // so the sound can run past its length: 44100 samples in blocks of 1152 become 39 blocks,
      // 44928 samples.
      const int n = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1024;
      frame->format = audio.codec->sample_fmt;
      frame->nb_samples = n;
      frame->sample_rate = 44100;
      av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
      av_frame_get_buffer(frame, 0);
      for (int i = 0; i < n; ++i) {
        // The phase comes from the absolute sample number, so the tone continues without a jump
        // between blocks.
        const double s = 0.5 * std::sin(2 * M_PI * 440.0 * double(nextSample + i) / 44100);
        for (int ch = 0; ch < 2; ++ch) {
          if (frame->format == AV_SAMPLE_FMT_S16) {
            // Interleaved formats hold both channels in data[0]; the planar ones below have a
            // plane for each channel.
            reinterpret_cast<std::int16_t*>(frame->data[0])[i * 2 + ch] = static_cast<std::int16_t>(s * 32767);
          } else if (frame->format == AV_SAMPLE_FMT_S16P) {
            reinterpret_cast<std::int16_t*>(frame->data[ch])[i] = static_cast<std::int16_t>(s * 32767);
          } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
            reinterpret_cast<float*>(frame->data[ch])[i] = static_cast<float>(s);
          } else if (frame->format == AV_SAMPLE_FMT_S32P) {
            reinterpret_cast<std::int32_t*>(frame->data[ch])[i] = static_cast<std::int32_t>(s * 2147483647.0);
          }
        }
      }
      frame->pts = nextSample;
      nextSample += n;
      ok = Flush(out, audio, frame);
    }
  }
  if (ok) {
    // A null frame makes the encoder give up the packets it still holds; they must be written
    // before the trailer.
    if (video.codec) Flush(out, video, nullptr);
    if (audio.codec) Flush(out, audio, nullptr);
    ok = av_write_trailer(out) >= 0;
  }
  av_frame_free(&frame);
  avcodec_free_context(&video.codec);
  avcodec_free_context(&audio.codec);
  // Freeing the format context does not close the file, so it is closed first.
  if (out->pb && !(out->oformat->flags & AVFMT_NOFILE)) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

}  // namespace movie_testing
