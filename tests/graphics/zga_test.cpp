// The engine's own ZGA pictures, stored and packed, and their damaged forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/zga.h"
#include "picture_fixtures.h"
#include "platform/file_path.h"

namespace {

using picture_fixtures::Bytes;
using picture_fixtures::LzssPack;
using picture_fixtures::MakeZga;

// ZGA pictures are built in memory, written to a temporary folder and read back through
// LoadPlaneFile, whose return code and resulting plane are then checked. SetUp makes that folder
// the base folder, so Load can pass a bare name. The base folder is shared state, hence TearDown
// puts back the one SetUp saved.
class Zga : public ::testing::Test {
 protected:
  void SetUp() override {
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.Path(""));
  }
  void TearDown() override { SetBaseFolder(m_OldBase); }

  // The file is written before the load, and its name serves both steps; the extension in it
  // decides which decoder reads the bytes. The result is LoadPlaneFile's code, 0 on success.
  int Load(CDIBPlane& plane, const std::string& name, const Bytes& file) {
    m_Dir.Write(name, file);
    return LoadPlaneFile(plane.Impl(), name, false);
  }

  picture_fixtures::TempDir m_Dir;
  std::string m_OldBase;
};

// 0xAARRGGBB, the alpha bytes meaningful: 0, 255 and one in between.
const std::vector<std::uint32_t> kPixels = {0x00FF00FF, 0xFF102030, 0x80FFFFFF,
                                            0xFF000000, 0x00FF00FF, 0x01020304};

// Pixels go out lowest byte first, so 0xFF102030 becomes 30 20 10 FF. The six of kPixels make 24
// bytes, the length passed to MakeZga with them.
Bytes AsBytes(const std::vector<std::uint32_t>& pixels) {
  Bytes b;
  for (std::uint32_t p : pixels)
    for (int i = 0; i < 4; ++i) b.push_back((p >> (8 * i)) & 0xFF);
  return b;
}

std::vector<std::uint32_t> Pixels(const CDIBPlane& plane) {
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  return std::vector<std::uint32_t>(plane.GetPixels(), plane.GetPixels() + static_cast<std::size_t>(w) * h);
}

TEST_F(Zga, StoredAndPackedLoadExactlyWithAlpha) {
  const Bytes raw = AsBytes(kPixels);
  struct Case {
    const char* name;
    Bytes file;
  };
  // Flag 7 with packed data must load just as flag 1 does, and the extension counts in upper,
  // lower or mixed case.
  const Case cases[] = {
      {"stored.zga", MakeZga(3, 2, 0, 24, raw)},
      {"packed.zga", MakeZga(3, 2, 1, 24, LzssPack(raw))},
      {"CAPITALS.ZGA", MakeZga(3, 2, 0, 24, raw)},
      {"packed flag 7.Zga", MakeZga(3, 2, 7, 24, LzssPack(raw))},
  };
  for (const Case& c : cases) {
    for (bool dib : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dib ? ", DIB-section plane" : ", memory plane"));
      CDIBPlane plane;
      plane.SetUseDIBSection(dib);
      ASSERT_EQ(Load(plane, c.name, c.file), 0);
      EXPECT_TRUE(plane.IsLoaded());
      EXPECT_TRUE(plane.HasAlpha());
      EXPECT_EQ(Pixels(plane), kPixels);
      EXPECT_EQ(plane.GetColorKey(), 0xFF00FFu);  // the top-left colour without its alpha
    }
  }
}

TEST_F(Zga, APackedPictureOfRepeatsUsesWindowReferences) {
  // Long repeats reach back across the whole window.
  std::vector<std::uint32_t> pixels(64 * 40);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 100) % 3 == 0 ? 0 : 0xFF000000 | (i % 7);
  const Bytes raw = AsBytes(pixels);
  const Bytes packed = LzssPack(raw);
  // Guards the test data: 10240 raw bytes must pack below 2560, otherwise the stream would hold
  // too few references for the load to prove anything about them.
  ASSERT_LT(packed.size(), raw.size() / 4);
  CDIBPlane plane;
  ASSERT_EQ(Load(plane, "runs.zga", MakeZga(64, 40, 1, static_cast<std::uint32_t>(raw.size()), packed)), 0);
  EXPECT_EQ(Pixels(plane), pixels);
}

// Flag byte 0x02 is read from its lowest bit: reference, literal, reference. The pair 00 0F means
// position 0 and 15 + 3 = 18 bytes, 00 02 means position 0 and 2 + 3 = 5 bytes, so 18 + 1 + 5 fill
// the 24 bytes of the picture.
TEST_F(Zga, PackedReferencesReadTheZeroWindowAndWrap) {
  // 18 bytes from the zero-filled window (writing 4078..4095), a literal at
  // the wrapped position 0, then a 5-byte copy of it that overlaps itself.
  const Bytes stream = {0x02, 0x00, 0x0F, 0xAA, 0x00, 0x02};
  CDIBPlane plane;
  ASSERT_EQ(Load(plane, "window.zga", MakeZga(3, 2, 1, 24, stream)), 0);
  EXPECT_EQ(Pixels(plane), (std::vector<std::uint32_t>{0, 0, 0, 0, 0xAAAA0000, 0xAAAAAAAA}));
}

TEST_F(Zga, ShortStoredDataLeaveTheRestCleared) {
  CDIBPlane plane;
  ASSERT_EQ(Load(plane, "short.zga", MakeZga(2, 2, 0, 8, AsBytes({0xFF112233, 0x44556677}))), 0);
  EXPECT_EQ(Pixels(plane), (std::vector<std::uint32_t>{0xFF112233, 0x44556677, 0, 0}));
}

TEST_F(Zga, DamagedFilesGiveTheirCodes) {
  const Bytes raw = AsBytes(kPixels);
  const Bytes packed = LzssPack(raw);
  Bytes header = MakeZga(3, 2, 0, 24, {});
  // MakeZga got no pixel data, so the byte dropped here belongs to the header.
  header.pop_back();
  struct Case {
    const char* name;
    Bytes file;  // empty: not written
    int want;
  };
  // Code 1 stands for bytes that cannot be read, 2 for a refused size, 3 for a length or packed
  // stream that does not fit. Width 16385 is refused while 16384 gets past the size check: in the
  // last row 16384 * 16384 * 4 is exactly 0x40000000, so it fails on its 16-byte stream.
  const Case cases[] = {
      {"missing.zga", {}, 1},
      {"header cut.zga", header, 1},
      {"stored data cut.zga", MakeZga(3, 2, 0, 24, Bytes(raw.begin(), raw.end() - 1)), 1},
      {"width 0.zga", MakeZga(0, 2, 0, 0, {}), 2},
      {"height -1.zga", MakeZga(3, -1, 0, 24, raw), 2},
      {"too wide.zga", MakeZga(16385, 1, 0, 4, Bytes(4, 0)), 2},
      {"too large.zga", MakeZga(0x40000000, 0x40000000, 1, 16, packed), 2},
      {"packed, length 0.zga", MakeZga(3, 2, 1, 0, packed), 3},
      {"stored, length past the pixels.zga", MakeZga(3, 2, 0, 28, AsBytes({1, 2, 3, 4, 5, 6, 7})), 3},
      {"packed, length past the pixels.zga", MakeZga(3, 2, 1, 28, packed), 3},
      {"packed stream cut.zga", MakeZga(3, 2, 1, 24, Bytes(packed.begin(), packed.end() - 2)), 3},
      {"packed length beyond any stream.zga", MakeZga(16384, 16384, 1, 0x40000000, Bytes(16, 0)), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDIBPlane plane;
    int got;
    if (c.file.empty()) {
      // Load would create the file, so the missing one is asked for directly.
      got = LoadPlaneFile(plane.Impl(), c.name, false);
    } else {
      got = Load(plane, c.name, c.file);
    }
    EXPECT_EQ(got, c.want);
    EXPECT_FALSE(plane.IsLoaded());
    EXPECT_FALSE(plane.HasAlpha());
  }
}

TEST_F(Zga, OnlyTheExtensionMakesAZga) {
  // A ZGA file under another name goes to the picture decoder, which refuses it.
  CDIBPlane plane;
  EXPECT_EQ(Load(plane, "sprite.bmp", MakeZga(3, 2, 0, 24, AsBytes(kPixels))), 1);
}

}  // namespace
