// JPEG encoding: what it writes decodes to the same size and close to the
// same pixels, a pitch wider than the row is honoured, and bad input fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/jpeg_decoder.h"
#include "graphics/jpeg_encoder.h"

namespace {

// A smooth picture with one sharp edge, the colours apart.
std::uint32_t Pixel(int x, int y) {
  const unsigned r = static_cast<unsigned>(x * 255 / 99), g = static_cast<unsigned>(y * 255 / 59);
  const unsigned b = x < 50 ? 40u : 200u;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

int MaxError(const zvn::PixelImage& image, const std::vector<std::uint32_t>& pixels, int stride) {
  int worst = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t a = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      const std::uint32_t b = pixels[static_cast<std::size_t>(y * stride + x)];
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
  return worst;
}

TEST(JpegEncoder, RoundTripsThroughTheDecoderWithinTheQuality) {
  // Rows 120 pixels apart; the last 20 of each row are not part of it.
  const int w = 100, h = 60, stride = 120;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride * h), 0x00FF00FFu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y * stride + x)] = Pixel(x, y);
  std::vector<std::uint8_t> high, low;
  ASSERT_TRUE(zvn::EncodeJpeg(pixels.data(), w, h, stride * 4, 95, &high));
  ASSERT_TRUE(zvn::EncodeJpeg(pixels.data(), w, h, stride * 4, 10, &low));
  ASSERT_TRUE(zvn::IsJpeg(high.data(), high.size()));
  // Baseline: a SOF0 marker, no progressive SOF2.
  bool sof0 = false, sof2 = false;
  for (std::size_t i = 0; i + 1 < high.size(); ++i) {
    sof0 = sof0 || (high[i] == 0xFF && high[i + 1] == 0xC0);
    sof2 = sof2 || (high[i] == 0xFF && high[i + 1] == 0xC2);
  }
  EXPECT_TRUE(sof0);
  EXPECT_FALSE(sof2);
  zvn::PixelImage a, b;
  ASSERT_TRUE(zvn::DecodeJpeg(high.data(), high.size(), &a));
  ASSERT_TRUE(zvn::DecodeJpeg(low.data(), low.size(), &b));
  EXPECT_EQ(a.width, w);
  EXPECT_EQ(a.height, h);
  const int highError = MaxError(a, pixels, stride), lowError = MaxError(b, pixels, stride);
  EXPECT_LE(highError, 40);
  EXPECT_LT(highError, lowError);
  EXPECT_LT(low.size(), high.size());
}

TEST(JpegEncoder, RefusesAnEmptyPicture) {
  std::vector<std::uint32_t> pixels(16, 0);
  std::vector<std::uint8_t> out{1, 2, 3};
  EXPECT_FALSE(zvn::EncodeJpeg(nullptr, 4, 4, 16, 95, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(zvn::EncodeJpeg(pixels.data(), 0, 4, 16, 95, &out));
  EXPECT_FALSE(zvn::EncodeJpeg(pixels.data(), 4, 4, 8, 95, &out));
}

}  // namespace
