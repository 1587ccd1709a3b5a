// JPEG pictures through the picture decoder, made by libjpeg's encoder from
// known pictures and compared with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/picture_decoder.h"
#include "picture_fixtures.h"

namespace {

using picture_fixtures::Bytes;
using picture_fixtures::MakeJpeg;

constexpr int kW = 48;
constexpr int kH = 32;

// Smooth gradients: at quality 95 every channel comes back within 12 of the
// source and within 2 on average.
constexpr int kMaxError = 12;
constexpr double kMeanError = 2.0;

std::uint32_t Source(int x, int y) {
  const std::uint32_t r = 255 * x / (kW - 1), g = 255 * y / (kH - 1), b = 128 + (x - y) * 2;
  return (r << 16) | (g << 8) | (b & 0xFF);
}

using picture_fixtures::Decoded;

Decoded Decode(const Bytes& file) {
  Decoded r = picture_fixtures::DecodePicture(file, 0xCCCCCCCC);
  if (r.load != 0) return r;
  EXPECT_EQ(r.draw, 0);
  // Not a BMP: the plane loader must draw it.
  std::uint32_t one = 0;
  EXPECT_EQ(r.decoder->GetPixels32(&one, 4), 1);
  return r;
}

void ExpectClose(const Decoded& d, std::uint32_t (*want)(int, int)) {
  ASSERT_EQ(d.load, 0);
  ASSERT_EQ(d.width, kW);
  ASSERT_EQ(d.height, kH);
  int worst = 0;
  long total = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t got = d.pixels[static_cast<std::size_t>(y) * kW + x];
      ASSERT_EQ(got >> 24, 0u) << "alpha byte at " << x << "," << y;
      for (int shift : {0, 8, 16}) {
        const int e = std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want(x, y) >> shift) & 0xFF));
        worst = std::max(worst, e);
        total += e;
      }
    }
  EXPECT_LE(worst, kMaxError);
  EXPECT_LE(static_cast<double>(total) / (kW * kH * 3), kMeanError);
}

Bytes RgbSamples() {
  Bytes s;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t p = Source(x, y);
      s.push_back(p >> 16);
      s.push_back((p >> 8) & 0xFF);
      s.push_back(p & 0xFF);
    }
  return s;
}

TEST(PictureJpeg, ColourComesBackCloseToTheSource) {
  ExpectClose(Decode(MakeJpeg(kW, kH, 3, RgbSamples(), 95)), Source);
}

TEST(PictureJpeg, ProgressiveDecodesLikeBaseline) {
  ExpectClose(Decode(MakeJpeg(kW, kH, 3, RgbSamples(), 95, true)), Source);
}

TEST(PictureJpeg, ExifOrientationIsIgnored) {
  // Orientation 6 would turn the picture a quarter: it keeps its own size
  // and rows.
  const Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,  // TIFF header
                      1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0,       // one entry: orientation 6
                      0, 0, 0, 0};
  ExpectClose(Decode(MakeJpeg(kW, kH, 3, RgbSamples(), 95, false, exif)), Source);
}

std::uint32_t Grey(int x, int y) {
  const std::uint32_t v = (x * 5 + y * 3) & 0xFF;
  return v * 0x010101;
}

TEST(PictureJpeg, GreyBecomesEqualChannels) {
  Bytes s;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) s.push_back(Grey(x, y) & 0xFF);
  const Decoded d = Decode(MakeJpeg(kW, kH, 1, s, 95));
  ExpectClose(d, Grey);
  for (std::uint32_t p : d.pixels) ASSERT_TRUE((p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == (p >> 16));
}

// Flat colour fields, so that the comparison tests the conversion only.
std::uint32_t CmykWant(int x, int y) { return x < kW / 2 ? 0xFF0000 : (y < kH / 2 ? 0x8080FF : 0x404040); }

TEST(PictureJpeg, AdobeCmykIsConvertedToRgb) {
  // Stored inverted, as Adobe writes CMYK: red is C 0, M 255, Y 255, K 0.
  Bytes s;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t c, m, ye, k;
      if (x < kW / 2) {
        c = 0, m = 255, ye = 255, k = 0;  // red
      } else if (y < kH / 2) {
        c = 127, m = 127, ye = 0, k = 0;  // light blue 0x8080FF
      } else {
        c = 0, m = 0, ye = 0, k = 191;  // dark grey 0x404040
      }
      for (std::uint8_t v : {c, m, ye, k}) s.push_back(static_cast<std::uint8_t>(255 - v));
    }
  ExpectClose(Decode(MakeJpeg(kW, kH, 4, s, 95)), CmykWant);
}

std::size_t FindMarker(const Bytes& b, std::uint8_t marker) {
  for (std::size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == marker) return i;
  return b.size();
}

TEST(PictureJpeg, DamagedFilesFailToLoad) {
  const Bytes good = MakeJpeg(kW, kH, 3, RgbSamples(), 90);
  struct Case {
    const char* name;
    Bytes file;
  };
  std::vector<Case> cases;
  cases.push_back({"start marker only", Bytes{0xFF, 0xD8, 0xFF}});
  cases.push_back({"cut in the header", Bytes(good.begin(), good.begin() + 40)});
  cases.push_back({"cut in the scan", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))});
  {
    // The frame header claims 20000 x 20000: above the largest plane side.
    Bytes b = good;
    const std::size_t sof = FindMarker(b, 0xC0);
    ASSERT_LT(sof, b.size());
    b[sof + 5] = 20000 >> 8;
    b[sof + 6] = 20000 & 0xFF;
    b[sof + 7] = 20000 >> 8;
    b[sof + 8] = 20000 & 0xFF;
    cases.push_back({"too large", b});
  }
  {
    Bytes b = good;
    const std::size_t sof = FindMarker(b, 0xC0);
    b[sof + 5] = 0;
    b[sof + 6] = 0;
    cases.push_back({"height 0", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
    EXPECT_EQ(d->LoadOLEPicture(c.file.data(), c.file.size()), 2);
    EXPECT_EQ(d->Load(c.file.data(), c.file.size()), 1);
    int w = 0, h = 0;
    EXPECT_EQ(d->GetSize(&w, &h), 1);
  }
}

TEST(PictureJpeg, OtherFormatsAreNotTakenForPictures) {
  // PNG and the like were plug-in formats: there are none on this system.
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
  EXPECT_EQ(d->LoadOLEPicture(png.data(), png.size()), 1);
  EXPECT_EQ(d->Load(png.data(), png.size()), 1);
  EXPECT_EQ(d->Load(nullptr, 0), 1);
}

}  // namespace
