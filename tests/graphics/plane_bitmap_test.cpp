// Saving a plane as a 24-bit BMP file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, emptied before the test and removed after it. The tests save
// there through Path and read the bytes back with Read, so the file itself is checked and not just
// the result code.
class PlaneBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() / ("zvn_bitmap_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name holds only the seed and the test name, so a rerun can meet what an interrupted run
    // left. FailuresLeaveNoFile checks that files are absent and needs an empty start.
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override { fs::remove_all(m_Dir); }
  std::string Path(const char* name) const { return (m_Dir / name).string(); }
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian; at + 3 must lie inside b. The top byte is widened first because a byte of
    // 0x80 or more shifted by 24 would not fit in an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
  }
  fs::path m_Dir;
};

TEST_F(PlaneBitmapTest, WritesTheExactHeaderAndBottomUpRows) {
  CDIBPlane p;
  ASSERT_EQ(p.Create(3, 2), 0);
  // Alpha bytes are dropped.
  const uint32_t px[6] = {0xFF010203, 0x00102030, 0x80A0B0C0, 0x00112233, 0x00445566, 0x00778899};
  for (int i = 0; i < 6; ++i) p.Impl().GetRow(i / 3)[i % 3] = px[i];
  ASSERT_EQ(p.SaveBitmap(Path("a.bmp"), nullptr), 0);
  // Each row is 3 * 3 = 9 bytes padded to 12, so the file is 54 + 2 * 12 = 78 bytes long. Pixels
  // are stored blue first: 0x00112233 becomes 0x33, 0x22, 0x11.
  const std::vector<uint8_t> want = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,              // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,          // size, width, height, planes, bits
      0, 0, 0, 0, 0, 0, 0, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0,  // compression, image size, 3780 per metre
      0, 0, 0, 0, 0, 0, 0, 0,                                      // colours
      0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0,  // bottom row first, padded to 12
      0x03, 0x02, 0x01, 0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0, 0, 0, 0,
  };
  EXPECT_EQ(Read(Path("a.bmp")), want);
}

TEST_F(PlaneBitmapTest, SizesAndAreas) {
  CDIBPlane p;
  ASSERT_EQ(p.CreateFilled(640, 480, 0x00123456), 0);
  ASSERT_EQ(p.SaveBitmap(Path("full.bmp"), nullptr), 0);
  const std::vector<uint8_t> full = Read(Path("full.bmp"));
  // 1920 bytes a row need no padding: 54 + 1920 * 480 = 921654.
  EXPECT_EQ(full.size(), 921654u);
  EXPECT_EQ(U32(full, 2), 921654u);

  struct Case {
    RECT area;
    size_t size;
  };
  const Case cases[] = {
      {{5, 5, 6, 9}, 54 + 4 * 4},       // one pixel wide: rows of 4 bytes
      {{0, 0, 2, 1}, 54 + 8},           // 6 bytes padded to 8
      {{10, 0, 650, 1}, 54 + 1920},     // reaching outside: outside pixels are black
  };
  for (const Case& c : cases) {
    ASSERT_EQ(p.SaveBitmap(Path("part.bmp"), &c.area), 0);
    const std::vector<uint8_t> b = Read(Path("part.bmp"));
    EXPECT_EQ(b.size(), c.size);
    // The header gives the size of the area asked for, not of its part on the plane: 640 in the
    // last case, though only 630 of those columns exist.
    EXPECT_EQ(U32(b, 18), uint32_t(c.area.right - c.area.left));
    EXPECT_EQ(U32(b, 22), uint32_t(c.area.bottom - c.area.top));
    EXPECT_EQ(b[54], 0x56);
  }
  // The file still holds the last case. Its area starts at column 10 of 640, so file columns 0 to
  // 629 are picture and 630 is the first black one.
  const std::vector<uint8_t> wide = Read(Path("part.bmp"));
  EXPECT_EQ(wide[54 + 3 * 629], 0x56);
  EXPECT_EQ(wide[54 + 3 * 630], 0x00);
}

TEST_F(PlaneBitmapTest, FailuresLeaveNoFile) {
  CDIBPlane empty;
  EXPECT_EQ(empty.SaveBitmap(Path("none.bmp"), nullptr), 0);  // nothing to write
  EXPECT_FALSE(fs::exists(Path("none.bmp")));
  CDIBPlane p;
  ASSERT_EQ(p.Create(4, 4), 0);
  const RECT inverted{3, 0, 1, 4};
  EXPECT_EQ(p.SaveBitmap(Path("inv.bmp"), &inverted), 1);
  EXPECT_FALSE(fs::exists(Path("inv.bmp")));
  EXPECT_EQ(p.SaveBitmap((m_Dir / "missing" / "x.bmp").string(), nullptr), 1);
  // A failed write keeps the old file whole.
  ASSERT_EQ(p.SaveBitmap(Path("keep.bmp"), nullptr), 0);
  const std::vector<uint8_t> before = Read(Path("keep.bmp"));
  ASSERT_EQ(p.SaveBitmap(Path("keep.bmp"), &inverted), 1);
  EXPECT_EQ(Read(Path("keep.bmp")), before);
  // Catches names with something after the extension, such as keep.bmp.1: a failed save must not
  // leave a working file beside its target.
  for (const auto& e : fs::directory_iterator(m_Dir)) {
    EXPECT_EQ(e.path().filename().string().find(".bmp."), std::string::npos) << e.path();
  }
}

}  // namespace
