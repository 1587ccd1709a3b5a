// Loading BMP, JPEG and GIF files into planes, in plain memory mode and in
// DIB-section mode: pixels, colour key, alpha, and the failure codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/zga.h"
#include "picture_fixtures.h"
#include "platform/file_path.h"

namespace {

using picture_fixtures::BmpLayout;
using picture_fixtures::Bytes;

// Files in a scratch folder that is the base folder while the test runs.
class PictureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Save the old folder before replacing it; TearDown puts it back for later tests. Path("")
    // ends in a slash, so tests can load by bare file name.
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.Path(""));
  }
  void TearDown() override { SetBaseFolder(m_OldBase); }

  void Write(const std::string& name, const Bytes& data) { m_Dir.Write(name, data); }

  // Copies the picture as one block, counting on rows that follow each other without gaps. The
  // plane must be loaded.
  static std::vector<std::uint32_t> Pixels(const CDIBPlane& plane) {
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    return std::vector<std::uint32_t>(plane.GetPixels(), plane.GetPixels() + static_cast<std::size_t>(w) * h);
  }

  picture_fixtures::TempDir m_Dir;
  std::string m_OldBase;
};

// Pixels 0 and 4 share a colour, so the top-left key also matches a pixel in the second row.
// 0x000001 tells a real dark pixel from a cleared one.
const std::vector<std::uint32_t> k3x2 = {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0xFF00FF, 0x808080};

Bytes Bmp8() {
  BmpLayout s;
  s.width = 3;
  s.height = 2;
  s.bitCount = 8;
  s.palette = {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0x808080};
  s.colorsUsed = 5;
  // Indexes 3 0 4 are the second row of k3x2 and 0 1 2 the first; the fourth byte of each row is
  // padding.
  s.bits = {3, 0, 4, 0, 0, 1, 2, 0};  // bottom row first, padded to 4
  return picture_fixtures::MakeBmp(s);
}

Bytes Rle8() {
  BmpLayout s;
  s.width = 3;
  s.height = 2;
  s.bitCount = 8;
  s.compression = 1;
  s.palette = {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0x808080};
  s.colorsUsed = 5;
  // 1 3 is a run of one pixel of index 3, and 0 0 ends the row. 0 3 announces three literal
  // indexes, 0 1 2, with a pad byte to an even count; 0 1 ends the picture. The test expects the
  // skipped pixels to be 0.
  s.bits = {1, 3, 0, 0, 0, 3, 0, 1, 2, 0, 0, 1};  // the bottom row skips two pixels
  return picture_fixtures::MakeBmp(s);
}

// Opaque alpha bytes in the file: a loaded plane still has none.
Bytes Bmp32() {
  BmpLayout s;
  s.width = 3;
  s.height = 2;
  s.bitCount = 32;
  // Bottom row first; at 4 bytes a pixel, rows need no padding.
  for (int y = 1; y >= 0; --y)
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t p = 0xFF000000 | k3x2[y * 3 + x];
      for (int i = 0; i < 4; ++i) s.bits.push_back((p >> (8 * i)) & 0xFF);
    }
  return picture_fixtures::MakeBmp(s);
}

Bytes Gif() {
  picture_fixtures::GifLayout s;
  s.screenWidth = s.width = 3;
  s.screenHeight = s.height = 2;
  // With two rows the interlaced order is still 0, 1, so this exercises the flag and not the
  // reordering.
  s.interlaced = true;
  // Index 4 is the last pixel: it must load as 0, not as its table colour 0x808080.
  s.transparent = 4;
  s.globalColors = {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0x808080};
  s.indexes = {0, 1, 2, 3, 0, 4};
  return picture_fixtures::MakeGif(s);
}

TEST_F(PictureLoad, EveryFormatInBothModes) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<std::uint32_t> want;
  };
  const Case cases[] = {
      {"pic.bmp", picture_fixtures::MakeBmp24(3, 2, k3x2), k3x2},
      {"PIC8.BMP", Bmp8(), k3x2},
      {"alpha32.bmp", Bmp32(), k3x2},
      {"rle.Bmp", Rle8(), {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0, 0}},
      {"anim.GIF", Gif(), {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0xFF00FF, 0}},
      // Recognised by the content, not by the name.
      {"really_a_gif.bmp", Gif(), {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0xFF00FF, 0}},
      {"really_a_bmp.jpg", Bmp8(), k3x2},
  };
  for (const Case& c : cases) {
    for (bool dib : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dib ? " into a DIB-section plane" : " into a memory plane"));
      Write(c.name, c.file);
      CDIBPlane plane;
      plane.SetUseDIBSection(dib);
      // Fatal on failure, because Pixels below needs a loaded plane.
      ASSERT_EQ(LoadPlaneFile(plane.Impl(), c.name, false), 0);
      EXPECT_TRUE(plane.IsLoaded());
      EXPECT_FALSE(plane.HasAlpha());
      int w = 0, h = 0;
      plane.GetSize(&w, &h);
      EXPECT_EQ(w, 3);
      EXPECT_EQ(h, 2);
      EXPECT_EQ(Pixels(plane), c.want);
      // Loading itself sets the key to the top-left pixel.
      EXPECT_EQ(plane.GetColorKey(), c.want[0]);
    }
  }
}

TEST_F(PictureLoad, JpegLoadsWithAlphaZeroAndTheTopLeftKey) {
  // One flat colour keeps the JPEG loss small enough for a tolerance of 3 per channel.
  Bytes samples;
  for (int i = 0; i < 16 * 8; ++i) {
    samples.push_back(200);
    samples.push_back(100);
    samples.push_back(50);
  }
  Write("photo.JPEG", picture_fixtures::MakeJpeg(16, 8, 3, samples, 95));
  for (bool dib : {false, true}) {
    SCOPED_TRACE(dib ? "DIB section" : "memory");
    CDIBPlane plane;
    plane.SetUseDIBSection(dib);
    ASSERT_EQ(LoadPlaneFile(plane.Impl(), "photo.JPEG", false), 0);
    const std::vector<std::uint32_t> pixels = Pixels(plane);
    // Checked before pixels[0] is used below.
    ASSERT_EQ(pixels.size(), 16u * 8);
    for (std::uint32_t p : pixels) {
      ASSERT_EQ(p >> 24, 0u);
      EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 3);
      EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 3);
      EXPECT_NEAR(static_cast<int>(p & 0xFF), 50, 3);
    }
    // Compared with the decoded pixel, not 0xC86432, since JPEG may shift the colour slightly.
    EXPECT_EQ(plane.GetColorKey(), pixels[0]);
    EXPECT_FALSE(plane.HasAlpha());
  }
}

TEST_F(PictureLoad, TheTopLeftColourIsTransparentInKeyedBlits) {
  Write("sprite.bmp", picture_fixtures::MakeBmp24(3, 2, k3x2));
  CDIBPlane sprite;
  ASSERT_EQ(LoadPlaneFile(sprite.Impl(), "sprite.bmp", false), 0);
  // No key was set by hand; the blit below relies on the one from loading. Pixels 0 and 4 match it
  // and let the screen's 0xABCDEF show through.
  ASSERT_EQ(sprite.GetColorKey(), 0xFF00FFu);
  CDIBPlane screen;
  ASSERT_EQ(screen.CreateFilled(3, 2, 0x00ABCDEF), 0);
  screen.Blt(&sprite, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Pixels(screen),
            (std::vector<std::uint32_t>{0xABCDEF, 0x102030, 0xFFFFFF, 0x000001, 0xABCDEF, 0x808080}));
}

TEST_F(PictureLoad, FailuresGiveTheirCodeAndLeaveThePlaneEmpty) {
  BmpLayout topDown;
  topDown.width = 2;
  topDown.height = -2;
  // Two rows of 6 bytes padded to 8, so the data matches the size and only the negative height is
  // unusual.
  topDown.bits = Bytes(16, 0);
  BmpLayout wide;  // valid rows, but wider than any plane
  wide.width = 20000;
  wide.height = 1;
  wide.bitCount = 1;
  // colorsUsed stays 0, which for 1-bit pixels means the full table of two entries.
  wide.palette = {0, 0xFFFFFF};
  // 20000 pixels at 1 bit take 2500 bytes, already a multiple of 4.
  wide.bits = Bytes(2500, 0);
  BmpLayout empty;
  empty.width = 0;
  empty.height = 5;
  Bytes notBmp = Bmp8();
  // Breaks only the signature; the rest is still a valid BMP.
  notBmp[0] = 'X';
  struct Case {
    const char* name;
    Bytes file;  // empty: the file is not written
    // In DIB-section mode a BMP with a refused size gives 3, while a missing or unrecognised file
    // gives 1. Memory mode gives 1 for both kinds.
    int dibCode;
    int memoryCode;
  };
  const Case cases[] = {
      {"missing.bmp", {}, 1, 1},
      {"garbage.bmp", notBmp, 1, 1},
      {"picture.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}, 1, 1},
      {"topdown.bmp", picture_fixtures::MakeBmp(topDown), 3, 1},
      {"wide.bmp", picture_fixtures::MakeBmp(wide), 3, 1},
      {"empty.bmp", picture_fixtures::MakeBmp(empty), 3, 1},
  };
  Write("good.bmp", Bmp8());
  for (const Case& c : cases) {
    // Skipping the empty case leaves missing.bmp absent from the folder.
    if (!c.file.empty()) Write(c.name, c.file);
    for (bool dib : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dib ? " into a DIB-section plane" : " into a memory plane"));
      CDIBPlane plane;
      plane.SetUseDIBSection(dib);
      // Fill the plane first, so the checks below prove that a failed load drops the earlier
      // picture and doesn't just leave a new plane empty.
      ASSERT_EQ(LoadPlaneFile(plane.Impl(), "good.bmp", false), 0);
      EXPECT_EQ(LoadPlaneFile(plane.Impl(), c.name, false), dib ? c.dibCode : c.memoryCode);
      EXPECT_FALSE(plane.IsLoaded());
      EXPECT_FALSE(plane.HasAlpha());
    }
  }
}

}  // namespace
