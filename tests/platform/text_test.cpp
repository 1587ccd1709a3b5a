#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "platform/sj.h"

namespace {

TEST(SjLiteral, ConvertsToCp932Bytes) {
  struct Case {
    const char* got;
    const char* want;
  };
  const Case cases[] = {
      {"abc"_sj, "abc"},
      {"ゲーム"_sj, "\x83\x51\x81\x5B\x83\x80"},
      {"【エラー】 "_sj, "\x81\x79\x83\x47\x83\x89\x81\x5B\x81\x7A\x20"},
      {"～"_sj, "\x81\x60"},  // wave dash as Windows maps it
      {"ｱ"_sj, "\xB1"},       // half-width katakana is one byte
      {"表"_sj, "\x95\x5C"},  // trail byte is a backslash
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.got), std::string(c.want));
}

TEST(Cp932, StepsOverDoubleByteCharacters) {
  std::string t = "\x95\x5C" "A\x82";
  EXPECT_EQ(zvn::CharLength(t, 0), 2u);
  EXPECT_EQ(zvn::CharLength(t, 2), 1u);
  EXPECT_EQ(zvn::CharLength(t, 3), 1u);  // a lead byte at the end is single
  // Lower-casing never touches the trail byte 'A' of 0x8341.
  EXPECT_EQ(zvn::AsciiLower("AB\x83\x41Z"), "ab\x83\x41z");
}

TEST(Cp932, ConvertsToAndFromUtf8) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\x83\x51\x81\x5B\x83\x80", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"},
      {"\x81\x60", "\xEF\xBD\x9E"},
      {"\xB1", "\xEF\xBD\xB1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zvn::Cp932ToUtf8(c.cp932), c.utf8);
    EXPECT_EQ(zvn::Utf8ToCp932(c.utf8), c.cp932);
  }
  std::string out;
  EXPECT_FALSE(zvn::TryCp932ToUtf8("a\x82", out));  // truncated character
  EXPECT_EQ(zvn::Cp932ToUtf8("a\x82"), "a?");
}

}  // namespace
