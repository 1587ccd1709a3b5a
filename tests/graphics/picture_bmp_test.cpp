// BMP files of every depth and compression through the picture decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/picture_decoder.h"
#include "picture_fixtures.h"

namespace {

using picture_fixtures::BmpLayout;
using picture_fixtures::Bytes;
using picture_fixtures::MakeBmp;

// Stores top-down values (indexes or raw pixels) as bottom-up padded rows.
Bytes PackRows(int width, int height, int bitCount, const std::vector<std::uint32_t>& values) {
  // Rows are rounded up to a multiple of 4 bytes: 9 pixels of 1 bit take 4 bytes, 3 pixels of 24
  // bits take 12.
  const int stride = (width * bitCount + 31) / 32 * 4;
  // Must start as zeros, since values narrower than a byte are ORed in below; it also leaves the
  // padding 0.
  Bytes bits(static_cast<std::size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    // Row 0 is the top of the picture and lands last in the data.
    std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = values[static_cast<std::size_t>(y) * width + x];
      if (bitCount < 8) {
        const int bit = x * bitCount;
        // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 4 and pixel
        // 1 by 0. The value must fit in bitCount bits or it would disturb its neighbours.
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bitCount - bit % 8));
      } else {
        // Whole-byte values are stored lowest byte first.
        for (int b = 0; b < bitCount / 8; ++b) row[x * bitCount / 8 + b] = (v >> (8 * b)) & 0xFF;
      }
    }
  }
  return bits;
}

using picture_fixtures::Decoded;

// Pixels the decoder does not write are expected to come back as the background value, which the
// RLE cases use to tell skipped pixels from black ones.
Decoded Decode(const Bytes& file, std::uint32_t background = 0) {
  return picture_fixtures::DecodePicture(file, background);
}

struct DepthCase {
  const char* name;
  BmpLayout layout;
  std::vector<std::uint32_t> want;  // top-down 0x00RRGGBB
};

std::vector<DepthCase> DepthCases() {
  std::vector<DepthCase> cases;
  {
    BmpLayout s;
    s.width = 9;  // crosses a byte and pads the row
    s.height = 2;
    s.bitCount = 1;
    s.palette = {0x102030, 0xF0E0D0};
    std::vector<std::uint32_t> idx = {1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    s.bits = PackRows(9, 2, 1, idx);
    std::vector<std::uint32_t> want;
    for (std::uint32_t i : idx) want.push_back(s.palette[i]);
    cases.push_back({"1 bit", s, want});
  }
  {
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 4;
    // Entry i repeats the hex digit i six times, so index 7 must show as 0x777777.
    for (std::uint32_t i = 0; i < 16; ++i) s.palette.push_back(i * 0x111111);
    std::vector<std::uint32_t> idx = {15, 0, 7, 1, 14, 8};
    s.bits = PackRows(3, 2, 4, idx);
    cases.push_back({"4 bits", s, {0xFFFFFF, 0x000000, 0x777777, 0x111111, 0xEEEEEE, 0x888888}});
  }
  {
    // A short colour table: index 200 lies past it and reads as black.
    BmpLayout s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 8;
    s.colorsUsed = 3;
    s.palette = {0xFF00FF, 0x00FF00, 0x123456};
    s.bits = PackRows(2, 2, 8, {2, 0, 200, 1});
    cases.push_back({"8 bits, short table", s, {0x123456, 0xFF00FF, 0x000000, 0x00FF00}});
  }
  {
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 16;
    // Five-bit fields widen to eight by repeating their top bits: 16 becomes 16 * 8 + 16 / 4 =
    // 0x84, and 31 becomes 0xFF. So 0x4210, with 16 in each field, gives 0x848484.
    s.bits = PackRows(3, 2, 16, {0x7FFF, 0x4210, 0x0421, 0x7C00, 0x03E0, 0x001F});
    cases.push_back({"16 bits 5-5-5", s, {0xFFFFFF, 0x848484, 0x080808, 0xFF0000, 0x00FF00, 0x0000FF}});
  }
  {
    BmpLayout s;
    s.width = 3;
    s.height = 1;
    s.bitCount = 16;
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};
    // Green has six bits and widens by its own rule: 0x8410 holds 16, 32 and 16, giving 0x84, 0x82
    // and 0x84. 0x0020 is the smallest green step, 0x04.
    s.bits = PackRows(3, 1, 16, {0x8410, 0x0020, 0xFFFF});
    cases.push_back({"16 bits 5-6-5 bit fields", s, {0x848284, 0x000400, 0xFFFFFF}});
  }
  {
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 24;
    s.bits = PackRows(3, 2, 24, {0x010203, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    cases.push_back({"24 bits", s, {0x010203, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF}});
  }
  {
    // The fourth byte of a plain 32-bit pixel is not alpha.
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 32;
    s.bits = PackRows(2, 1, 32, {0xFF112233, 0x80ABCDEF});
    cases.push_back({"32 bits", s, {0x112233, 0xABCDEF}});
  }
  {
    // Masks inside a version 5 header, in an unusual order.
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 32;
    s.compression = 3;
    s.headerSize = 124;
    // The masks come in the order red, green, blue, and red sits in the lowest byte here. So
    // 0x00332211 reads as red 0x11, green 0x22, blue 0x33. The top byte belongs to no mask and
    // must be ignored.
    s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    s.bits = PackRows(2, 1, 32, {0x00332211, 0xFF00FF00});
    cases.push_back({"32 bits bit fields, version 5 header", s, {0x112233, 0x00FF00}});
  }
  return cases;
}

TEST(PictureBmp, DrawsEveryDepthExactly) {
  for (const DepthCase& c : DepthCases()) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(MakeBmp(c.layout));
    ASSERT_EQ(d.load, 0);
    EXPECT_EQ(d.width, c.layout.width);
    EXPECT_EQ(d.height, c.layout.height);
    EXPECT_EQ(d.draw, 0);
    EXPECT_EQ(d.pixels, c.want);
  }
}

TEST(PictureBmp, GetPixels32TakesOnlyUncompressed24Bits) {
  struct Case {
    const char* name;
    int bitCount;
    std::uint32_t compression;
    int want;
  };
  // 0 means copied, 2 a compressed file and 3 an uncompressed file of another depth. The
  // compression decides first: 16 bits with bit fields gives 2, not 3.
  const Case cases[] = {
      {"24 bits", 24, 0, 0}, {"RLE8", 8, 1, 2},     {"RLE4", 4, 2, 2},
      {"8 bits", 8, 0, 3},   {"32 bits", 32, 0, 3}, {"16 bits bit fields", 16, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpLayout s;
    s.width = 2;
    s.height = 2;
    s.bitCount = c.bitCount;
    s.compression = c.compression;
    if (c.bitCount <= 8) s.palette.assign(1u << c.bitCount, 0x808080);
    if (c.compression == 3) s.masks = {0x7C00, 0x03E0, 0x001F};
    // For the RLE cases the stream is just the end-of-picture code, enough for Load to succeed.
    s.bits = c.compression == 1 || c.compression == 2 ? Bytes{0, 1} : PackRows(2, 2, c.bitCount, {1, 1, 1, 1});
    const Bytes file = MakeBmp(s);
    std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
    ASSERT_EQ(d->Load(file.data(), file.size()), 0);
    std::uint32_t out[4] = {};
    EXPECT_EQ(d->GetPixels32(out, 8), c.want);
  }
}

TEST(PictureBmp, GetPixels32CopiesRowsTopFirstAtThePitch) {
  const Bytes file = picture_fixtures::MakeBmp24(3, 2, {1, 2, 3, 4, 5, 6});
  std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
  ASSERT_EQ(d->Load(file.data(), file.size()), 0);
  // The pitch of 16 bytes is one pixel wider than the picture, so the fourth pixel of each row
  // must keep its filler.
  std::vector<std::uint32_t> out(8, 0xDEADBEEF);  // rows of 4 pixels
  ASSERT_EQ(d->GetPixels32(out.data(), 16), 0);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{1, 2, 3, 0xDEADBEEF, 4, 5, 6, 0xDEADBEEF}));
  // After Release the decoder holds no picture, and both calls report 1.
  d->Release();
  EXPECT_EQ(d->GetPixels32(out.data(), 16), 1);
  int w = 0, h = 0;
  EXPECT_EQ(d->GetSize(&w, &h), 1);
}

struct RleCase {
  const char* name;
  std::uint32_t compression;
  Bytes stream;
  std::vector<std::uint32_t> want;  // 4 x 3, top-down; 0xEE marks pixels never written
};

TEST(PictureBmp, RleRunsEscapesAndSkippedPixels) {
  const std::uint32_t P0 = 0x000000, P1 = 0x111111, P2 = 0x222222, P3 = 0x333333, S = 0xEE;
  // Streams fill the picture from the bottom row up. In the first, 2,1 and 2,2 draw P1 P1 P2 P2,
  // 0,0 moves up a row, 0,3 copies the indexes 3, 1, 2 and is followed by a padding byte, and 0,1
  // ends the picture. In the second, 0,2,2,1 moves two right and one up, from column 1 to column 3
  // of the middle row. An absolute run whose data is cut short draws nothing at all.
  const RleCase cases[] = {
      {"RLE8 runs, absolute run, end of line",
       1,
       {2, 1, 2, 2, 0, 0, 0, 3, 3, 1, 2, 0, 0, 1},
       {S, S, S, S, P3, P1, P2, S, P1, P1, P2, P2}},
      {"RLE8 delta skips pixels",
       1,
       {1, 3, 0, 2, 2, 1, 1, 2, 0, 1},
       {S, S, S, S, S, S, S, P2, P3, S, S, S}},
      {"RLE8 run past the right edge is cut",
       1,
       {9, 1, 0, 0, 1, 2, 0, 1},
       {S, S, S, S, P2, S, S, S, P1, P1, P1, P1}},
      {"RLE8 delta past the top ends the picture",
       1,
       {1, 1, 0, 2, 0, 9, 1, 2},
       {S, S, S, S, S, S, S, S, P1, S, S, S}},
      {"RLE8 absolute run cut by the end of the data",
       1,
       {1, 1, 0, 5, 2, 2},
       {S, S, S, S, S, S, S, S, P1, S, S, S}},
      {"RLE8 without an end marker",
       1,
       {4, 3},
       {S, S, S, S, S, S, S, S, P3, P3, P3, P3}},
      {"RLE4 alternating run and absolute run",
       2,
       {4, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1},
       {S, S, S, S, P3, P0, P1, S, P1, P2, P1, P2}},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.name);
    BmpLayout s;
    s.width = 4;
    s.height = 3;
    s.bitCount = c.compression == 1 ? 8 : 4;
    s.compression = c.compression;
    s.palette = {P0, P1, P2, P3};
    s.colorsUsed = 4;
    s.bits = c.stream;
    std::vector<std::uint32_t> want = c.want;
    // S is only a short marker for the table; it is swapped here for the full background value
    // given to Decode.
    for (auto& p : want)
      if (p == S) p = 0xEEEEEEEE;
    Decoded d = Decode(MakeBmp(s), 0xEEEEEEEE);
    ASSERT_EQ(d.load, 0);
    EXPECT_EQ(d.draw, 0);
    EXPECT_EQ(d.pixels, want);
  }
}

TEST(PictureBmp, DrawClipsToASmallerTarget) {
  const Bytes file = picture_fixtures::MakeBmp24(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
  ASSERT_EQ(d->Load(file.data(), file.size()), 0);
  std::uint32_t out[4] = {};
  // The target is 2 x 2 with 8 bytes per row. The picture's top left corner is kept, so the third
  // column and third row drop out.
  ASSERT_EQ(d->Draw(zvn::PixelTarget{out, 8, 2, 2}), 0);
  EXPECT_EQ(std::vector<std::uint32_t>(out, out + 4), (std::vector<std::uint32_t>{1, 2, 4, 5}));
}

TEST(PictureBmp, RefusesFilesItsHeadersDoNotFit) {
  auto base = [] {
    BmpLayout s;
    s.width = 4;
    s.height = 2;
    s.bitCount = 8;
    s.palette.assign(256, 0x404040);
    s.bits = PackRows(4, 2, 8, std::vector<std::uint32_t>(8, 1));
    return s;
  };
  // Takes its file by value and returns the changed copy, so good stays intact for the next case.
  // The value goes in lowest byte first.
  auto patch32 = [](Bytes b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = (v >> (8 * i)) & 0xFF;
    return b;
  };
  const Bytes good = MakeBmp(base());
  struct Case {
    const char* name;
    Bytes file;
  };
  std::vector<Case> cases;
  {
    Bytes b(53, 0);
    b[0] = 'B';
    b[1] = 'M';
    cases.push_back({"53 bytes", b});
  }
  // Flips one bit in each of the two signature bytes, turning BM into CL.
  cases.push_back({"no BM", patch32(good, 0, 0x4D42 ^ 0x0101)});
  cases.push_back({"OS/2 header", patch32(good, 14, 12)});
  {
    Bytes b = patch32(good, 14, 124);
    // The header claims 124 bytes after the 14-byte file header, which needs 138 bytes, but only
    // 100 are left.
    b.resize(100);
    cases.push_back({"header past the end", b});
  }
  // The 32-bit write also covers the lower half of the compression field behind the depth. That
  // half is already 0 in the good file, so only the depth changes.
  cases.push_back({"2 bits", patch32(good, 28, 2)});
  cases.push_back({"JPEG compression", patch32(good, 30, 4)});
  cases.push_back({"RLE4 on 8 bits", patch32(good, 30, 2)});
  cases.push_back({"bit fields on 8 bits", patch32(good, 30, 3)});
  cases.push_back({"bits offset past the end", patch32(good, 10, static_cast<std::uint32_t>(good.size()) + 1)});
  // Three rows of 4 bytes need 12 bytes of pixels, while the file holds 8.
  cases.push_back({"rows past the end", patch32(good, 22, 3)});
  // Width times height is far beyond 32 bits, so a size check done in 32-bit arithmetic could wrap
  // round and let the file through.
  cases.push_back({"huge width and height", patch32(patch32(good, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF)});
  {
    Bytes b = good;
    b.resize(good.size() - 5);  // more than the last row's padding
    cases.push_back({"cut pixel row", b});
  }
  {
    Bytes b = good;
    b.resize(54 + 100);  // the 256-entry table does not fit
    cases.push_back({"colour table past the end", b});
  }
  {
    BmpLayout s;
    s.width = 1;
    s.height = 1;
    s.bitCount = 16;
    s.compression = 3;
    Bytes b = MakeBmp(s);  // no masks and no pixels: 54 bytes
    cases.push_back({"bit fields without masks", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
    // Tried both through the BMP loader directly and through the general Load, as each must refuse
    // the file on its own.
    EXPECT_EQ(d->LoadBMP(c.file.data(), c.file.size()), 1);
    EXPECT_EQ(d->Load(c.file.data(), c.file.size()), 1);
  }
  // The unpatched file must load; otherwise the refusals above could come from the base file and
  // not from the change each case makes.
  std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
  EXPECT_EQ(d->Load(good.data(), good.size()), 0);
}

TEST(PictureBmp, ALastRowWithoutPaddingIsAccepted) {
  BmpLayout s;
  s.width = 1;
  s.height = 2;
  s.bitCount = 24;
  // One pixel of 3 bytes pads to 4, so two full rows would be 8 bytes and here there are 7. The
  // first three bytes are the bottom row, which is why 0x030201 comes second in the expected
  // pixels.
  s.bits = {1, 2, 3, 0, 4, 5, 6};  // the top row lacks its padding byte
  Decoded d = Decode(MakeBmp(s));
  ASSERT_EQ(d.load, 0);
  EXPECT_EQ(d.pixels, (std::vector<std::uint32_t>{0x060504, 0x030201}));
}

TEST(PictureBmp, TopDownAndEmptyPicturesLoadButDoNotDraw) {
  // A negative height marks a top-down picture, and 0 has no rows. Both load, yet Draw must report
  // 1.
  for (int height : {-2, 0}) {
    SCOPED_TRACE(height);
    BmpLayout s;
    s.width = 2;
    s.height = height;
    s.bits = Bytes(16, 0);
    const Bytes file = MakeBmp(s);
    std::unique_ptr<CPictureDecoder> d(PictureDecoderFactory().CreateDecoder());
    ASSERT_EQ(d->Load(file.data(), file.size()), 0);
    int w = 0, h = 0;
    ASSERT_EQ(d->GetSize(&w, &h), 0);
    // The height comes back as stored, sign included, so callers can receive a negative or zero
    // value after a successful load.
    EXPECT_EQ(h, height);
    std::uint32_t out[4] = {};
    EXPECT_EQ(d->Draw(zvn::PixelTarget{out, 8, 2, 2}), 1);
  }
}

}  // namespace
