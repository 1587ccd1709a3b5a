// Markup: control characters, tags and their values, ruby, braces with
// keywords, markup characters and expressions, CP932 trail bytes, and
// texts that end where they should not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/fixed.h"
#include "script/value.h"
#include "script/variables.h"
#include "text/text_draw_info.h"
#include "text_test_support.h"

namespace {

using zvn::testing::Describe;
using zvn::testing::Letters;

// Adds nothing of its own to the shared fixture. Its tests go by the captured log and by Count,
// and Braces below builds on it to add variables.
class Markup : public zvn::testing::TextTest {};

// One input text and the letters it must become, written as Describe prints them: items parted by
// blanks, a tag as its id in angle brackets, and ruby in square brackets with commas. "a[bc]d" is
// thus expected as "a[b,c] d".
struct Case {
  std::string text;
  std::string letters;
};

// Position decides what some characters mean. "#" and "&" are tags only at the very end and plain
// letters elsewhere. "?" gives 203 in front, 103 and 203 in the middle, and 202 at the end, while
// a "%" at the end stays a letter. Tag names may have blanks around them but are case sensitive:
// "< B >" is tag 52 and "<b>" is dropped. The NUL case passes its length, since a plain literal
// would already stop at the NUL.
TEST_F(Markup, ControlCharactersAndLetterTags) {
  const Case cases[] = {
      {"abc#", "a b c <201>"},
      {"a#b", "a # b"},
      {"ab&", "a b <200>"},
      {"a&b", "a & b"},
      {"?ab", "<203> a b"},
      {"x?y", "x <103> <203> y"},
      {"x?", "x <202>"},
      {"?", "<202>"},
      {"%ab", "<204> a b"},
      {"x%y", "x <103> <204> y"},
      {"x%", "x %"},
      {"\\", "<205> <103>"},
      {"a\\b", "a <205> <103> b"},
      {"a|b", "a <103> b"},
      {"a\tb", "a <101> b"},
      {"<LT>[", "< ["},
      {"<LT><GT><#><$><@><;><LV><GV><?><|><%><&><\\><[><]>", "< > # $ @ ; { } ? | % & \\ [ ]"},
      {"a<BR>b<TAB><->", "a <102> b <101> <103>"},
      {"< B >x<b>y", "<52> x y"},
      {"a[bc]d", "a[b,c] d"},
      {"", ""},
      // A NUL ends the text.
      {std::string("ab\0cd", 5), "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(Letters(c.text)), c.letters) << c.text;
}

// Ruby belongs to the letter before its bracket and is split into whole characters. Without the
// closing bracket that letter goes too, so "b[x" leaves nothing at all.
TEST_F(Markup, RubyUpToItsBracket) {
  const std::vector<ZLetterInfo> kanji = Letters("漢[かん]字"_sj);
  ASSERT_EQ(kanji.size(), 2u);
  EXPECT_EQ(kanji[0].m_Ruby, (std::vector<std::string>{"か"_sj, "ん"_sj}));
  EXPECT_EQ(Describe(Letters("a漢[かん"_sj)), "a");
  EXPECT_EQ(Describe(Letters("b[x"_sj)), "");
}

// Numbers are cut toward zero (-3.7 gives -3, not -4), missing ones read as 0 and a fifth is
// ignored. The words for ALIGN match in either case but only without quotes; strings are the
// reverse and count only inside quotes, where a ">" does not end the tag. A value of the wrong
// kind becomes 0 or empty without a message, as the empty log at the end shows.
TEST_F(Markup, TagValuesByKind) {
  struct ValueCase {
    std::string text;
    int id;
    std::vector<int> values;
    std::string string;
  };
  const ValueCase cases[] = {
      {"<SHADOW=2,3>", 68, {2, 3, 0, 0}, ""},
      {"<SIZE=24.9>", 51, {24, 0, 0, 0}, ""},
      {"<SIZE=-3>", 51, {-3, 0, 0, 0}, ""},
      {"<SIZE=-3.7>", 51, {-3, 0, 0, 0}, ""},
      {"<ANI=1,2,3,4,5>", 212, {1, 2, 3, 4}, ""},
      {"<ANI=1,2>", 212, {1, 2, 0, 0}, ""},
      {"<ALIGN=right>", 150, {2, 0, 0, 0}, ""},
      {"<ALIGN=RIGHT>", 150, {2, 0, 0, 0}, ""},
      {"<ALIGN=Center>", 150, {1, 0, 0, 0}, ""},
      {"<ALIGN=\"right\">", 150, {0, 0, 0, 0}, ""},
      {"<ALIGN=left>", 150, {0, 0, 0, 0}, ""},
      {"<V=\"voice>01\">", 208, {0, 0, 0, 0}, "voice>01"},
      {"<V=voice01>", 208, {0, 0, 0, 0}, ""},
      {"<COL=\"FF0000\">", 70, {0, 0, 0, 0}, "FF0000"},
      {"<WAIT=500>", 206, {500, 0, 0, 0}, ""},
      // Written without a value, a valued tag takes an empty one.
      {"<SIZE>", 51, {0, 0, 0, 0}, ""},
  };
  for (const ValueCase& c : cases) {
    const std::vector<ZLetterInfo> l = Letters(c.text);
    // Stops the test here on a wrong count, because the checks below index the first letter.
    ASSERT_EQ(l.size(), 1u) << c.text;
    EXPECT_EQ(l[0].m_TagId, c.id) << c.text;
    EXPECT_EQ(std::vector<int>(l[0].m_Value, l[0].m_Value + 4), c.values) << c.text;
    EXPECT_EQ(l[0].m_TagString, c.string) << c.text;
  }
  EXPECT_TRUE(log.messages.empty());
}

// "0a1B2c" gives 0x2C1B0A: 0A goes to the low byte, 1B to the middle one and 2C to the high one.
// Each pair that is short or holds a non-digit counts one error and leaves its byte 0, so "ff"
// reports two and an empty value three.
TEST_F(Markup, ColoursReadRedGreenBluePairsIntoTheLowBytesFirst) {
  struct ColourCase {
    std::string text;
    int colour;
    int errors;
  };
  // In the double-byte case the pairs are the character with "f" (an error, 0), "f0" and "0f",
  // which gives 0x0FF000; the last "f" is not read. The literal is written in two pieces because
  // the hex escape would otherwise swallow the "ff" behind it.
  const ColourCase cases[] = {
      {"ff0000", 0x0000FF, 0}, {"FF0000", 0x0000FF, 0}, {"0a1B2c", 0x2C1B0A, 0}, {"", 0, 3},
      {"ff", 0x0000FF, 2},     {"ff00f", 0x0000FF, 1},  {"fg0000", 0, 1},         {"ff00zz", 0x0000FF, 1},
      // A double-byte character is one character and no digit, its trail byte 61 no 'a'.
      {"\x83\x61" "ff00ff", 0x0FF000, 1},
  };
  for (const ColourCase& c : cases) {
    // Cleared for each case, since the errors are counted per colour and would add up otherwise.
    log.messages.clear();
    EXPECT_EQ(ParseTagColour(c.text), c.colour) << c.text;
    EXPECT_EQ(Count("色指定に誤りがある."_sj), c.errors) << c.text;
  }
  // Only the value is read: a short one is not completed from what follows it.
  log.messages.clear();
  // The view handed over ends after "ff00" while the buffer goes on with "ff". Reading past the
  // view would give 0xFF00FF and no message.
  const std::string buffer = "ff00ff";
  EXPECT_EQ(ParseTagColour(std::string_view(buffer).substr(0, 4)), 0x0000FF);
  EXPECT_EQ(Count("色指定に誤りがある."_sj), 1);
}

TEST_F(Markup, ColourTagsWithAndWithoutQuotes) {
  ZTextDrawInfo draw;
  ApplyDrawTag(Letters("<COL=\"FF0000\">")[0], draw);
  EXPECT_EQ(draw.m_Color, 0x0000FF);
  EXPECT_TRUE(log.messages.empty());
  // Without quotes the tag carries an empty string, so all three pairs fail. The colour is
  // overwritten with 0 rather than left at the red set before.
  ApplyDrawTag(Letters("<COL=FF0000>")[0], draw);
  EXPECT_EQ(draw.m_Color, 0);
  EXPECT_EQ(Count("色指定に誤りがある."_sj), 3);
}

// All tags go into the same record one after another, so each may change only its own fields. The
// two further colours use the byte order of COL: "010203" is stored as 0x030201.
TEST_F(Markup, DrawTagsChangeTheRecord) {
  ZTextDrawInfo draw;
  for (const ZLetterInfo& t : Letters("<FONT=2><SIZE=20><B><I><U><D><O><S><G><F><SHADOW=-2,3>"
                                      "<ECOL=\"010203\"><GCOL=\"0000ff\"><SPEED=40>"))
    ApplyDrawTag(t, draw);
  EXPECT_EQ(draw.m_Font, 2);
  EXPECT_EQ(draw.m_Size, 20);
  // Packs the eight switches into one string so that a single comparison covers them; the strings
  // compare by length, so zero bytes count too.
  EXPECT_EQ(std::string({draw.m_Bold, draw.m_Italic, draw.m_Underline, draw.m_StrikeOut, draw.m_Outline,
                         draw.m_Shadow, draw.m_UseSecondColor, draw.m_FadeIn}),
            std::string(8, '\1'));
  EXPECT_EQ(draw.m_ShadowX, -2);
  EXPECT_EQ(draw.m_ShadowY, 3);
  EXPECT_EQ(draw.m_EdgeColor, 0x030201);
  EXPECT_EQ(draw.m_SecondColor, 0xFF0000);
  EXPECT_EQ(draw.m_Speed, 40);
  // Runs on the record that still has all eight switches set, so each closing tag has to clear its
  // own.
  for (const ZLetterInfo& t : Letters("</B></I></U></D></O></S></G></F>")) ApplyDrawTag(t, draw);
  EXPECT_EQ(std::string({draw.m_Bold, draw.m_Italic, draw.m_Underline, draw.m_StrikeOut, draw.m_Outline,
                         draw.m_Shadow, draw.m_UseSecondColor, draw.m_FadeIn}),
            std::string(8, '\0'));
}

// The right indent of 28 comes from the argument, as no tag sets it, and the first indent of 10
// follows LEFTINDENT for want of its own tag. The "?" at the end of the text marks the page as a
// selection, and the last argument ends up as the page option.
TEST_F(Markup, LayoutTagsSetThePageAndTheLastOneWins) {
  ZTextLayout layout;
  ApplyLayoutTags(layout,
                  Letters("<ALIGN=center><LEFTINDENT=10><AUTOINDENT=\"「\"><FIRSTWORDRAP=\"。\">"_sj +
                          std::string("<LASTWORDRAP=\"（\">"_sj) +
                          "<TABWIDTH=50><NORETURN><LINEOVERMODE=1><CLICKSKIPMODE=2>"
                          "<SCROLLSPEED=3><AUTOVOICESTOP=2><TEXTAREA=1><ALIGN=right>?"),
                  28, 1);
  EXPECT_EQ(layout.m_Alignment, 2);
  EXPECT_EQ(layout.m_LeftIndent, 10);
  EXPECT_EQ(layout.m_FirstIndent, 10);
  EXPECT_EQ(layout.m_RightIndent, 28);
  EXPECT_EQ(layout.m_AutoIndent, "「"_sj);
  EXPECT_EQ(layout.m_NotAtLineStart, "。"_sj);
  EXPECT_EQ(layout.m_NotAtLineEnd, "（"_sj);
  EXPECT_EQ(layout.m_TabWidth, 50);
  EXPECT_EQ(layout.m_NoReturn, 1);
  EXPECT_EQ(layout.m_LineOverMode, 1);
  EXPECT_EQ(layout.m_ClickSkipMode, 2);
  EXPECT_EQ(layout.m_ScrollSpeed, 3);
  EXPECT_EQ(layout.m_AutoVoiceStop, 2);
  EXPECT_EQ(layout.m_TextArea, 1);
  EXPECT_EQ(layout.m_Selection, 1);
  EXPECT_EQ(layout.m_PageOption, 1);

  // A negative right indent becomes 0 and does not fall back to the 28 passed in. FIRSTINDENT
  // given alone sets only the first line.
  ZTextLayout noWrap;
  ApplyLayoutTags(noWrap, Letters("</WORDRAP><RIGHTINDENT=-5><FIRSTINDENT=7>"), 28, 0);
  EXPECT_EQ(noWrap.m_RightIndent, 0);
  EXPECT_EQ(noWrap.m_FirstIndent, 7);
  EXPECT_EQ(noWrap.m_WordWrap, 0);
}

// One call fills two records: SIZE goes to the draw record, and tracking, feed and baseline go to
// the layout along with the page tags.
TEST_F(Markup, DefaultFormatTakesLineTagsIntoTheLayoutAndIgnoresLetters) {
  ZTextDrawInfo draw;
  ZTextLayout layout;
  ApplyDefaultFormatTags(Letters("x<TRACK=2><FEED=30><BASELINE=4><SIZE=20><ALIGN=right><TEXTAREA=1>"), draw,
                         layout);
  EXPECT_EQ(layout.m_Tracking, 2);
  EXPECT_EQ(layout.m_Feed, 30);
  EXPECT_EQ(layout.m_Baseline, 4);
  EXPECT_EQ(layout.m_Alignment, 2);
  EXPECT_EQ(layout.m_TextArea, 1);
  EXPECT_EQ(draw.m_Size, 20);
}

// An unknown tag is skipped up to its own ">", not one inside quotes, and the text goes on behind
// it. A tag cut off by the end of the text takes the rest with it. The exception to dropping is
// "<B=1>": the needless value is reported but the tag still works.
TEST_F(Markup, TagErrorsAreReportedAndTheTagIsDropped) {
  struct ErrorCase {
    std::string text;
    std::string letters;
    std::string message;
  };
  const ErrorCase cases[] = {
      {"a<b>c", "a c", "TextControl::DivideTag() 未知のタグ"_sj},
      {"a<XX=\"1>2\">c", "a c", "TextControl::DivideTag() 未知のタグ"_sj},
      {"a<B=1>c", "a <52> c", "TextControl::DivideTag() 設定値不要なタグに値を設定している"_sj},
      {"a<SIZE=2", "a", "TextControl::DivideTag() 予期せぬ終端"_sj},
      {"a<SIZE", "a", "TextControl::DivideTag() 予期せぬ終端"_sj},
      {"a<", "a", "TextControl::DivideTag() 予期せぬ終端"_sj},
      {"a<V=\">\"", "a", "TextControl::DivideTag() 予期せぬ終端"_sj},
      {"a<XX=1", "a", "TextControl::DivideTag() 予期せぬ終端"_sj},
  };
  for (const ErrorCase& c : cases) {
    log.messages.clear();
    EXPECT_EQ(Describe(Letters(c.text)), c.letters) << c.text;
    EXPECT_EQ(Count(c.message), 1) << c.text;
  }
  // No stale id is reused after an unknown tag.
  const std::vector<ZLetterInfo> l = Letters("<SIZE=5><nope>x");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_FALSE(l[1].IsTag());

  // DivideTag has to be called with the position on a "<". Here it stands on "a", so the call
  // fails, leaves the position alone and resets the id; starting from 7 shows that -1 was really
  // written.
  std::size_t pos = 0;
  int id = 7;
  std::string value;
  EXPECT_FALSE(TextControl::DivideTag("a<B>", pos, id, value));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(Count("TextControl::DivideTag() 不正な呼び出し"_sj), 1);
}

// The limit is 999 bytes, the opening quote included. Quote and 997 letters make 998, and the
// double-byte character would need two more bytes where one is left. Nothing after the cut is
// taken either, although a single "y" would still fit. Reading goes on to the real end, so the
// text behind the tag or token survives.
TEST_F(Markup, OverlongNamesValuesAndTokensAreCutOnACharacterBoundary) {
  // The quote and 997 bytes, then a double-byte character: the cut leaves 997.
  const std::string longValue = std::string(997, 'x') + "表"_sj + "yy";
  std::vector<ZLetterInfo> l = Letters("<V=\"" + longValue + "\">z");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].m_TagId, 208);
  EXPECT_EQ(l[0].m_TagString.size(), 997u);
  EXPECT_EQ(Describe({l[1]}), "z");
  EXPECT_EQ(Count("longer than 999 bytes"), 1);

  log.messages.clear();
  // A name that is too long is reported for its length and then again as unknown, and the "z"
  // behind it is still read.
  l = Letters(std::string("<").append(1200, 'B').append(">z"));
  EXPECT_EQ(Describe(l), "z");
  EXPECT_EQ(Count("longer than 999 bytes"), 1);
  EXPECT_EQ(Count("TextControl::DivideTag() 未知のタグ"_sj), 1);

  log.messages.clear();
  std::size_t pos = 0;
  std::string token;
  const std::string text = std::string(998, '1') + "表"_sj + "1}rest";
  EXPECT_TRUE(TextControl::SearchEndOfToken(text, pos, token, '}'));
  EXPECT_EQ(token, std::string(998, '1'));
  EXPECT_EQ(text.substr(pos), "rest");
  EXPECT_EQ(Count("longer than 999 bytes"), 1);
}

// The limit holds for plain text and inserted values alike. One byte short of it the double-byte
// character is left out, and the "b" that would fit does not follow. Two bytes short, the
// character fills the limit exactly and only the "b" is lost.
TEST_F(Markup, ExpandedTextStopsOnACharacterBoundary) {
  std::string text = std::string(kMaxExpandedBytes - 1, 'a') + "表"_sj;
  EXPECT_EQ(ExpandTextValues(text).size(), kMaxExpandedBytes - 1);
  text = std::string(kMaxExpandedBytes - 1, 'a') + "{\"表\"}b"_sj;
  EXPECT_EQ(ExpandTextValues(text), std::string(kMaxExpandedBytes - 1, 'a'));
  text = std::string(kMaxExpandedBytes - 2, 'a') + "{\"表\"}b"_sj;
  EXPECT_EQ(ExpandTextValues(text), std::string(kMaxExpandedBytes - 2, 'a') + "表"_sj);
}

// Splits at the first separator and drops it. Without one the result is false, the head is the
// whole text and the rest is emptied; it still holds "b:c" from the call before, so the check
// would catch an old value.
TEST_F(Markup, SplitAtCharStepsOverDoubleByteCharacters) {
  std::string head, rest;
  EXPECT_TRUE(SplitAtChar("a:b:c", head, rest, ':'));
  EXPECT_EQ(head, "a");
  EXPECT_EQ(rest, "b:c");
  EXPECT_FALSE(SplitAtChar("abc", head, rest, ':'));
  EXPECT_EQ(head, "abc");
  EXPECT_EQ(rest, "");
  // ソ is 83 5C: its trail byte is no separator.
  EXPECT_TRUE(SplitAtChar("aソ\\b"_sj, head, rest, '\\'));
  EXPECT_EQ(head, "aソ"_sj);
  EXPECT_EQ(rest, "b");
}

class Braces : public Markup {
 protected:
  // Registers the manager only after its variables are filled, so every test starts with #val at 7
  // and $nam at two characters whose trail byte is a backslash.
  Braces() {
    vars.DefineWork("#val", 1);
    vars.DefineWork("$nam", 1);
    vars.SetNumber(ZValue(0, "#val"), zvn::IntToFixed(7));
    vars.SetString(ZValue(0, "$nam"), "ソ表"_sj);
    zvn::SetTextVariables(&vars);
  }
  // The destructor body runs while vars still exists, so the text code lets go of the manager
  // before it is destroyed.
  ~Braces() override { zvn::SetTextVariables(nullptr); }
  ZVariableManager vars;
};

// A token starting with "&" is looked up as a keyword without regard to case, but only for single
// bytes: 陰 is 89 41 and 餌 is 89 61, and folding their trail bytes would make them one name.
// Unknown keywords and markup characters yield nothing. What an expression yields is read as
// markup again, so a quoted "<B>" becomes tag 52.
TEST_F(Braces, KeywordsMarkupCharactersAndExpressions) {
  const std::vector<ZTextKeyword> keywords = {{"&name", {"Taro"}}, {"&陰"_sj, {"shade"}}, {"&餌"_sj, {"bait"}}};
  const std::vector<ZTextKeyword> markup = {
      {"R", {"<COL=\"0000FF\">", "<COL=\"FFFFFF\">"}}, {"表"_sj, {"<B>", "</B>"}}, {"Rx", {"no", "no"}}};
  const Case cases[] = {
      {"{&NAME}!", "T a r o !"},
      {"{&nobody}!", "!"},
      {"{&陰}"_sj, "s h a d e"},
      {"{&餌}"_sj, "b a i t"},
      {"{Rred}x", "<70> r e d <70> x"},
      {"{Qred}x", "x"},
      // With a markup table a token that starts with a digit is no expression.
      {"能{1+1}"_sj, "能"_sj},
      {"{(1+1)*2}", "4"},
      {"{\"ソ\"}"_sj, "ソ"_sj},
      {"{#val:D3}", "7 . 0 0 0"},
      {"{#val}", "7"},
      {"{$nam}", "ソ 表"_sj},
      {"{\"}\"}x", "} x"},
      {"{\"<B>\"}", "<52>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(Letters(c.text, keywords, markup)), c.letters) << c.text;

  // The colour markup character colours its word and whitens what follows.
  const std::vector<ZLetterInfo> l = Letters("{Rred}x", keywords, markup);
  ZTextDrawInfo draw;
  ApplyDrawTag(l[0], draw);
  EXPECT_EQ(draw.m_Color, 0xFF0000);
  // Letters 1 to 3 are "r", "e" and "d", which puts the closing colour tag at 4.
  ApplyDrawTag(l[4], draw);
  EXPECT_EQ(draw.m_Color, 0xFFFFFF);
}

// No markup table is involved here, so "{1+1}" is computed, while the same token is dropped in the
// test above. What follows the colon is the format: RT4 pads "ab" on the left to four places.
TEST_F(Braces, ExpandTextValuesTakesEveryTokenAsAnExpression) {
  EXPECT_EQ(ExpandTextValues("能{1+1}"_sj), "能2"_sj);
  EXPECT_EQ(ExpandTextValues("v={#val:D3} {1+2}"), "v=7.000 3");
  EXPECT_EQ(ExpandTextValues("{\"ab\":RT4}"), "  ab");
  // The format starts at the first colon, inside quotes or not.
  EXPECT_NE(ExpandTextValues("{\"a:b\"}"), "a:b");
}

TEST_F(Braces, AnUnterminatedBraceKeepsTheTextBeforeIt) {
  EXPECT_EQ(Describe(Letters("ab{1+1")), "a b");
  EXPECT_EQ(Count("TextControl::SearchEndOfToken() 予期せぬ終端"_sj), 1);
  // The brace stands inside quotes and does not close the token, so everything from the opening
  // brace on is lost.
  EXPECT_EQ(ExpandTextValues("ab{\"}\"x"), "ab");
  // A lead byte last in the token: the token is still unterminated.
  EXPECT_EQ(ExpandTextValues("ab{\x83"), "ab");
  // 7D is a valid trail byte, so 83 and the closing brace are read as one character and the token
  // has no end.
  EXPECT_EQ(ExpandTextValues("ab{\x83}"), "ab");
}

TEST_F(Markup, TrailBytesNeverStartMarkup) {
  // ソ 83 5C, 表 95 5C, 能 94 5C, − 81 7C: trail bytes '\' and '|'.
  EXPECT_EQ(Describe(Letters("ソ表能|"_sj)), "ソ 表 能 <103>"_sj);
  EXPECT_EQ(Describe(Letters("表[ひょう]"_sj)), "表[ひ,ょ,う]"_sj);
  EXPECT_EQ(Describe(Letters("−ソ"_sj)), "− ソ"_sj);
  // Trail bytes 40 ('@'), 5B ('['), 5D (']'), 7B ('{'), 7D ('}').
  const std::string trail = "\x81\x40\x81\x5B\x81\x5D\x81\x7B\x81\x7D";
  EXPECT_EQ(Letters(trail).size(), 5u);
  // The 5D inside the first ruby character must not close the ruby; only the single-byte bracket
  // does, which leaves two ruby letters.
  EXPECT_EQ(Describe(Letters("a[\x81\x5D\x81\x5B]")), "a[\x81\x5D,\x81\x5B]");
  EXPECT_EQ(Describe(Letters("<V=\"ソ\">"_sj)), "<208>");
  EXPECT_EQ(Letters("<V=\"ソ\">"_sj)[0].m_TagString, "ソ"_sj);
  EXPECT_EQ(Letters("<AUTOINDENT=\"表>\">"_sj)[0].m_TagString, "表>"_sj);
  EXPECT_TRUE(log.messages.empty());
}

// A lead byte with nothing behind it counts as one byte. Reading a pair there would step past the
// end of the text.
TEST_F(Markup, ALeadByteAtTheEndIsOneByte) {
  const Case cases[] = {
      {"a\x83", "a \x83"},
      {"\x83", "\x83"},
      // At the end of a ruby the letter is dropped: no "]" follows.
      {"a漢[か"_sj + std::string("\x83"), "a"},
      {"a<V=\"x\x83", "a"},
      {"a<V\x83", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(Letters(c.text)), c.letters) << c.text;
  std::size_t pos = 0;
  std::string token;
  EXPECT_FALSE(TextControl::SearchEndOfToken("ab\x83", pos, token, '}'));
  // The position stops at the length of the text, 3; stepping by two from the lead byte would give
  // 4. The token keeps what was read even though the call fails.
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(token, "ab\x83");
}

}  // namespace
