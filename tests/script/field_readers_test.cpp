/*
 * Checks the readers for single text fields: decimal and hexadecimal numbers, integers from
 * settings, quoted text and the parts of a path. The pointer readers return where they stopped and
 * leave the output alone if they found nothing usable, which the preset values 77 and 5 make
 * visible.
 */
#include "script/field_readers.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldReaders, UnsignedAndColours) {
  std::uint32_t v = 77;
  const char* text = " 1 2x";
  // Spaces are skipped even between digits, so " 1 2x" reads as 12 and stops at the x.
  EXPECT_EQ(ParseUnsigned(text, v), text + 4);
  EXPECT_EQ(v, 12u);
  v = 77;
  text = "x1";
  EXPECT_EQ(ParseUnsigned(text, v), text);
  EXPECT_EQ(v, 77u);

  std::uint32_t c = 5;
  text = "FF 80 00,";
  EXPECT_EQ(ParseHexRGB(text, c), text + 8);
  EXPECT_EQ(c, 0xFF8000u);
  ParseHexColorRef(text, c);
  // The same six digits with red and blue swapped, the byte order of a COLORREF.
  EXPECT_EQ(c, 0x0080FFu);
  c = 5;
  // Four digits are too few for a colour; of the eight below, the first six count.
  ParseHexRGB(" ff80", c);
  EXPECT_EQ(c, 5u);
  ParseHexRGB("a1b2c3d4", c);
  EXPECT_EQ(c, 0xA1B2C3u);
}

TEST(FieldReaders, IntegersOfIniValues) {
  struct Case {
    std::string text;
    int expected;
  };
  // A sign may follow its digits, and characters before the number are skipped. Reading covers 127
  // bytes, so a 9 in the last of them counts and one byte later it does not.
  const Case cases[] = {{"-12.7", -12}, {"3,4", 3}, {"", 0}, {"x5y", 5}, {"5-", -5},
                        {std::string(126, ' ') + "9", 9}, {std::string(127, ' ') + "9", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.expected) << c.text;
}

TEST(FieldReaders, QuotedText) {
  struct Case {
    std::string text, expected;
  };
  // Separate quoted pieces are joined. In the fourth case the quote after 0x81 is the second half
  // of a double-byte character and does not close the text.
  const Case cases[] = {
      {"x\"ab\"y\"cd\"", "abcd"},  {"\"a\"\"b\"", "a\"b"},       {"no quotes", ""},
      {"\"\x81\"\"", "\x81\""},    {"\"open", "open"},            {"\"\x81", "\x81"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractQuotedString(c.text), c.expected) << c.text;
  std::string kanji = "\"a";
  for (int i = 0; i < 600; ++i) kanji += "\x88\x9F";
  std::string out = ExtractQuotedString(kanji + "\"");
  // The result holds at most 999 bytes: one for the a and 499 whole pairs of two.
  EXPECT_EQ(out.size(), 999u);
  EXPECT_EQ(out.substr(997), "\x88\x9F");
}

TEST(FieldReaders, PathParts) {
  struct Case {
    std::string path, folder, withDot, extension;
  };
  const Case cases[] = {
      {"data/img/a.BMP", "data/img/", "a.", "bmp"},
      {"a\\b.c\\name", "a\\b.c\\", "name", ""},
      {"FOO.EXE", "", "FOO.", "exe"},
      {"\x95\x5C.zsn", "", "\x95\x5C.", "zsn"},  // the trail byte 0x5C is no separator
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(GetFileNameWithDot(c.path), c.withDot) << c.path;
    EXPECT_EQ(GetLowerExtension(c.path), c.extension) << c.path;
  }
}

}  // namespace
