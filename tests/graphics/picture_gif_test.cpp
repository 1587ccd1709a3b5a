// GIF pictures through the picture decoder: the first frame on the logical
// screen, exact pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/picture_decoder.h"
#include "picture_fixtures.h"

namespace {

using picture_fixtures::Bytes;
using picture_fixtures::GifLayout;
using picture_fixtures::MakeGif;

const std::vector<std::uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};

using picture_fixtures::Decoded;

Decoded Decode(const Bytes& file) {
  Decoded r = picture_fixtures::DecodePicture(file, 0xCCCCCCCC);
  if (r.load == 0) {
    EXPECT_EQ(r.draw, 0);
  }
  return r;
}

Bytes Indexes(int w, int h) {
  Bytes b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.push_back(static_cast<std::uint8_t>((x + 2 * y) % 6));
  return b;
}

std::vector<std::uint32_t> Colours(const Bytes& indexes) {
  std::vector<std::uint32_t> out;
  for (std::uint8_t i : indexes) out.push_back(kColours[i]);
  return out;
}

TEST(PictureGif, FrameOnTheWholeScreen) {
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "progressive rows");
    GifLayout s;
    s.screenWidth = s.width = 5;
    s.screenHeight = s.height = 11;  // every interlace pass, and a short last group
    s.interlaced = interlaced;
    s.globalColors = kColours;
    s.indexes = Indexes(5, 11);
    const Decoded d = Decode(MakeGif(s));
    ASSERT_EQ(d.load, 0);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 11);
    EXPECT_EQ(d.pixels, Colours(s.indexes));
  }
}

TEST(PictureGif, TransparentPixelsAndTheScreenAroundTheFrameAreZero) {
  GifLayout s;
  s.screenWidth = 4;
  s.screenHeight = 3;
  s.left = 1;
  s.top = 1;
  s.width = 2;
  s.height = 2;
  s.transparent = 2;
  s.globalColors = kColours;
  s.indexes = {1, 2, 2, 3};
  const Decoded d = Decode(MakeGif(s));
  ASSERT_EQ(d.load, 0);
  const std::vector<std::uint32_t> want = {0, 0, 0, 0,  //
                                           0, 0xFF0000, 0, 0,  //
                                           0, 0, 0x0000FF, 0};
  EXPECT_EQ(d.pixels, want);
}

TEST(PictureGif, ALocalColourTableWins) {
  GifLayout s;
  s.screenWidth = s.width = 2;
  s.globalColors = kColours;
  s.localColors = {0xABCDEF, 0x010203};
  s.indexes = {1, 0};
  EXPECT_EQ(Decode(MakeGif(s)).pixels, (std::vector<std::uint32_t>{0x010203, 0xABCDEF}));
}

// The GIF image descriptor: 0x2C, left, top, width, height (16 bits each).
std::size_t Descriptor(const Bytes& b) {
  // After the 13-byte screen descriptor, the global table and the extensions.
  for (std::size_t i = 13; i + 9 < b.size(); ++i)
    if (b[i] == 0x2C && b[i + 5] == 2 && b[i + 7] == 2) return i;
  return b.size();
}

TEST(PictureGif, AFrameReachingPastTheScreenIsClipped) {
  GifLayout s;
  s.screenWidth = 3;
  s.screenHeight = 3;
  s.width = 2;
  s.height = 2;
  s.globalColors = kColours;
  s.indexes = {1, 2, 3, 4};
  Bytes b = MakeGif(s);
  // Move the frame to (2, 2): only its top-left pixel lies on the screen.
  const std::size_t at = Descriptor(b);
  ASSERT_LT(at, b.size());
  b[at + 1] = 2;
  b[at + 3] = 2;
  const Decoded d = Decode(b);
  ASSERT_EQ(d.load, 0);
  EXPECT_EQ(d.pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0xFF0000}));
}

TEST(PictureGif, IndexesPastTheColourTableAreBlack) {
  // A two-colour table, but 8-bit codes: the pixels are indexes 1 and 200.
  const Bytes file = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen 2 x 1
                      0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00,                    // red, green
                      0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                        // the frame
                      8, 5, 0x00, 0x03, 0x20, 0x0B, 0x08, 0,                  // clear, 1, 200, end
                      0x3B};
  const Decoded d = Decode(file);
  ASSERT_EQ(d.load, 0);
  EXPECT_EQ(d.pixels, (std::vector<std::uint32_t>{0x00FF00, 0x000000}));
}

TEST(PictureGif, DamagedFilesFailToLoad) {
  GifLayout s;
  s.screenWidth = s.width = 8;
  s.screenHeight = s.height = 8;
  s.globalColors = kColours;
  s.indexes = Indexes(8, 8);
  const Bytes good = MakeGif(s);
  ASSERT_EQ(Decode(good).load, 0);
  struct Case {
    const char* name;
    Bytes file;
  };
  std::vector<Case> cases;
  cases.push_back({"signature only", Bytes(good.begin(), good.begin() + 6)});
  cases.push_back({"cut in the frame", Bytes(good.begin(), good.end() - 12)});
  {
    Bytes b = good;
    b[6] = b[7] = 0;  // screen width 0
    cases.push_back({"screen width 0", b});
  }
  {
    Bytes b = good;
    b[8] = 0x20;  // screen height 20000
    b[9] = 0x4E;
    cases.push_back({"screen too high", b});
  }
  {
    // A trailer straight after the screen and its colour table: no frame.
    Bytes b(good.begin(), good.begin() + 13 + 3 * 8);
    b.push_back(0x3B);
    cases.push_back({"no frame", b});
  }
  {
    // Drop the global table (8 entries) and its flag: the frame has none.
    Bytes b = good;
    ASSERT_EQ(b[10] & 0x87, 0x82);
    b[10] &= 0x78;
    b.erase(b.begin() + 13, b.begin() + 13 + 3 * 8);
    cases.push_back({"no colour table", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
    EXPECT_EQ(d->LoadOLEPicture(c.file.data(), c.file.size()), 2);
    EXPECT_EQ(d->Load(c.file.data(), c.file.size()), 1);
  }
}

}  // namespace
