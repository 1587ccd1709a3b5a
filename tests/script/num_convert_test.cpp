/*
 * Checks how numbers and strings are turned into text under compact letter specifications, and how
 * narrow text is widened to double-byte characters. Small helpers parse a specification into a
 * format object and run one conversion, so most tests come down to tables of input, specification
 * and expected bytes. One test reads the parsed fields directly and another compares the greatest
 * length a format reports. Expected text is in CP932 bytes, where a full-width character takes
 * two.
 */
#include "script/num_convert.h"

#include <gtest/gtest.h>

#include "platform/sj.h"
#include "script/full_width.h"

namespace {

// Adds half a unit away from zero after scaling, so that dropping the fraction lands on the
// nearest unit: 1.25 becomes 125000000.5 and then 125000000. Without the half, a double lying just
// below its decimal value could come out one unit low.
ZFixed N(double v) { return zvn::FixedFromDouble(v * zvn::kFixedOne + (v < 0 ? -0.5 : 0.5)); }

// A null spec converts without any format, which differs from a format with few letters: -2 gives
// "-2" with none but "2.00" with D2, because a parsed format drops the minus sign unless M asks
// for it.
std::string Num(double v, const char* spec) {
  if (!spec) return ZNumConvert::DoubleToStr(N(v));
  ZNumConvertFormat f;
  f.StrToFormat(spec);
  return ZNumConvert::DoubleToStr(N(v), &f);
}

TEST(NumConvert, WritesNumbersByTheirFormat) {
  struct Case {
    double value;
    const char* spec;
    std::string expected;
  };
  // Limits saturate: X3 turns 12345 into 999, and with D2 the decimals fill up too, giving 999.99.
  // Rounding comes before the choice of sign, so 0.001 under PZD0 counts as zero and gets ±
  // instead of +. N leaves out the point but keeps the decimals, so 1.5 with D2 reads 150.
  const Case cases[] = {
      {1.5, nullptr, "1.5"},
      {2, nullptr, "2"},
      {0, nullptr, "0"},
      {-2, nullptr, "-2"},
      {0.00000001, nullptr, "0.00000001"},
      {-2, "D2", "2.00"},
      {-2, "D2M", "-2.00"},
      {2.5, "D0", "3"},
      {2.4, "D0", "2"},
      {2.9, "D0RD", "2"},
      {2.1, "d0ru", "3"},
      {-2.5, "D0M", "-3"},
      {12345, "X3", "999"},
      {1234.5, "X3 D2", "999.99"},
      {123, "X3", "123"},
      {42, "I5F0", "00042"},
      {42, "I5", "   42"},
      {1234567, "C", "1,234,567"},
      {123456789, "C", "123,456,789"},
      {42, "I5CF0", "000042"},  // the comma of the padded zone is a pad character too
      {5, "PZ", "+5"},
      {0, "PZ", "±0"_sj},
      {0.001, "PZD0", "±0"_sj},
      {5, "S", " 5"},
      {-5, "S", " 5"},
      {-5, "SM", "-5"},
      {-5, "L0G100", "0"},
      {500, "L0G100", "100"},
      {-5, "L-3.5M", "-3.5"},
      {1.5, "ND2", "150"},
      {2, "A", "2."},
      {1.25, "D1", "1.3"},
      {1.25, "D1RD", "1.2"},
      {12, "WM", "\x82\x50\x82\x51"},
      {-3, "WM", "\x81\x7C\x82\x52"},
      {7, "I3F\x82\x4F", "\x82\x4F\x82\x4F" "7"},
      {1e12, nullptr, "999999999.99999999"},
      {999999999.9, "D0", "999999999"},  // rounding never loses the tenth digit
      {0.5, "RX", "0.5"},                // R followed by another letter leaves the mode
  };
  for (const auto& c : cases) EXPECT_EQ(Num(c.value, c.spec), c.expected) << (c.spec ? c.spec : "default") << " " << c.value;
}

TEST(NumConvert, SpecificationsAreReadSafely) {
  // One object reads these specifications in turn, so a parse must also clear what an earlier one
  // set. The last check relies on this, as the first specification left m_PlusSign true.
  ZNumConvertFormat f;
  f.StrToFormat(std::string(300, 'P') + "M");  // only the first 255 bytes count
  EXPECT_TRUE(f.m_PlusSign);
  EXPECT_FALSE(f.m_MinusSign);
  // The digits run far beyond the range of an int, and the value must still settle at the limit of
  // 8 decimals.
  f.StrToFormat("D" + std::string(500, '9'));
  EXPECT_EQ(f.m_Decimals, 8);
  f.StrToFormat("I99X12");
  EXPECT_EQ(f.m_MinDigits, 10);
  EXPECT_EQ(f.m_MaxDigits, 10);
  f.StrToFormat("F");
  EXPECT_EQ(f.m_PadChar, " ");
  f.StrToFormat("D");
  EXPECT_EQ(f.m_Decimals, 0);
  f.StrToFormat("\x83\x50");  // a double-byte character whose trail byte is 'P'
  EXPECT_FALSE(f.m_PlusSign);
}

TEST(NumConvert, GreatestLength) {
  struct Case {
    const char* spec;
    int expected;
  };
  // The lengths add up from 9 integer digits, a point and 8 decimals, 18 in all. The default adds
  // a minus sign for 19, PZ adds a two-byte ± for 20, and X4C has 4 digits, a comma, the point and
  // 8 decimals, 14.
  const Case cases[] = {{nullptr, 19}, {"", 18}, {"D2", 12}, {"D0", 9}, {"X4C", 14}, {"PZ", 20}, {"A D0 M", 11}};
  for (const auto& c : cases) {
    ZNumConvertFormat f;
    if (c.spec) f.StrToFormat(c.spec);
    EXPECT_EQ(f.GetMaxLength(), c.expected) << (c.spec ? c.spec : "default");
  }
  // With the equals sign for zero the sign takes one byte instead of the two of ±, hence 19 and
  // not 20.
  ZNumConvertFormat equals;
  equals.StrToFormat("Z");
  equals.m_ZeroSignIsEquals = true;
  EXPECT_EQ(equals.GetMaxLength(), 19);
  EXPECT_EQ(ZNumConvert::DoubleToStr(0, &equals), "=0");
}

std::string Str(const std::string& text, const char* spec) {
  ZStrConvertFormat f;
  f.StrToFormat(spec);
  return ZStrConvert::StrToStr(text, &f);
}

TEST(StrConvert, CutsPadsAlignsAndEscapes) {
  struct Case {
    std::string text;
    const char* spec;
    std::string expected;
  };
  // O cuts and T pads, so T2 leaves "abc" whole. A cut never splits a double-byte character, and a
  // double-byte pad that no longer fits gives way to a space: T6 leaves 3 bytes after "abc", one
  // pad character and one space. W works before E, so a widened "<" needs no escape.
  const Case cases[] = {
      {"abc", "T6R", "   abc"},
      {"abc", "T6C", " abc  "},
      {"abc", "T6", "abc   "},
      {"abc", "T2", "abc"},
      {"\x88\x9F" "a", "O2", "\x88\x9F"},
      {"a\x88\x9F", "O2", "a"},
      {"abcdef", "O3T5R", "  abc"},
      {"abc", "T6F\x81\x45", "abc\x81\x45 "},
      {"abc", "T6RF\x81\x45", " \x81\x45" "abc"},
      {"ab", "T8CF\x81\x45", "\x81\x45" "ab\x81\x45\x81\x45"},
      {"a<b>", "E", "a<LT>b<GT>"},
      {"{#$@;?|%&\\[]}", "E", "<LV><#><$><@><;><?><|><%><&><\\><[><]><GV>"},
      // Trail bytes that look like markup are no markup.
      {"\x95\x5C\x81\x7B\x83\x40\x81\x5B", "E", "\x95\x5C\x81\x7B\x83\x40\x81\x5B"},
      {"ab", "W", "\x82\x81\x82\x82"},
      {"<", "WE", "\x81\x83"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.text, c.spec), c.expected) << c.spec;
  EXPECT_EQ(ZStrConvert::StrToStr("a<b"), "a<b");
  // The width stops at 99999 however many digits are given.
  EXPECT_EQ(Str("a", "T99999999999").size(), 99999u);
}

TEST(FullWidth, AsciiAndHalfWidthKatakana) {
  std::string ascii;
  for (int c = 0x20; c <= 0x7E; ++c) ascii += static_cast<char>(c);
  std::string wide = zvn::ToFullWidth(ascii);
  ASSERT_EQ(wide.size(), 95u * 2);
  EXPECT_EQ(wide.substr(0, 2), "\x81\x40");
  // Each widened character takes two bytes, so 'A', 33 places after the blank, starts at byte 66.
  EXPECT_EQ(wide.substr(2 * ('A' - 0x20), 2), "\x82\x60");
  EXPECT_EQ(wide.substr(2 * ('~' - 0x20), 2), "\x81\x60");
  std::string kana;
  for (int c = 0xA1; c <= 0xDF; ++c) kana += static_cast<char>(c);
  EXPECT_EQ(zvn::ToFullWidth(kana).size(), 63u * 2);
  struct Case {
    std::string in, out;
  };
  // A sound mark merges with the kana before it where a combined character exists, and otherwise
  // stays a character of its own. Control bytes and a lead byte without its trail byte pass
  // through unchanged.
  const Case cases[] = {
      {"\xB6\xDE", "ガ"_sj},  {"\xCA\xDF", "パ"_sj},        {"\xCA\xDE", "バ"_sj},   {"\xB3\xDE", "ヴ"_sj},
      {"\xB1\xDE", "ア゛"_sj}, {"\xB6\xDF", "カ゜"_sj},       {"\xC4\xDE", "ド"_sj},   {"\xCE\xDF", "ポ"_sj},
      {"\xDE", "゛"_sj},       {"\x88\x9F" "a", "\x88\x9F\x82\x81"}, {"\t\x7F", "\t\x7F"}, {"\x81", "\x81"},
  };
  for (const auto& c : cases) EXPECT_EQ(zvn::ToFullWidth(c.in), c.out);
}

}  // namespace
