// Layout under the fixed-width measurer (28 px letters: 28 wide double-byte,
// 14 wide single-byte; the right indent is one letter): line breaking with
// the characters that may not begin or end a line, indents, tabs,
// alignment, feeds and baselines, the items, the cursor and the antialias
// level every letter carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/back_log.h"
#include "text_test_support.h"

namespace {

// "letter x y line" for every letter item, lines counted by line ends.
std::vector<std::string> Rows(const TextControl& control) {
  std::vector<std::string> rows;
  int line = 0;
  for (const ZTextItem& item : control.Items()) {
    if (item.m_Kind == ZTextItem::kLineEnd) ++line;
    if (item.m_Kind != ZTextItem::kLetter) continue;
    rows.push_back(item.m_Draw.m_Text + " " + std::to_string(item.m_Draw.m_X) + " " +
                   std::to_string(item.m_Draw.m_Y) + " " + std::to_string(line));
  }
  return rows;
}

// Line height and gap of every line, from its line end or text end.
std::vector<std::string> LineMetrics(const TextControl& control) {
  std::vector<std::string> lines;
  for (const ZTextItem& item : control.Items())
    if (item.m_Kind == ZTextItem::kLineEnd || item.m_Kind == ZTextItem::kTextEnd)
      lines.push_back(std::to_string(item.m_LineHeight) + "/" + std::to_string(item.m_LineGap));
  return lines;
}

class Layout : public zvn::testing::TextTest {
 protected:
  Layout() { zvn::SetTextBackLog(&backLog); }
  ~Layout() override { zvn::SetTextBackLog(nullptr); }
  const TextControl& Lay(const std::string& text, int width, const std::string& format = "") {
    control.Clear();
    control.ClearTextAreas();
    control.AddTextArea(0, 0, width, 480, false);
    control.SetDefaultFormat(format);
    control.SetText(text, 0, false);
    return control;
  }
  ZBackLog backLog;
  TextControl control;
};

struct LayoutCase {
  std::string name;
  std::string text;
  int width;
  std::vector<std::string> rows;
};

TEST_F(Layout, LinesBreakByTheRules) {
  const LayoutCase cases[] = {
      {"fits on one line", "abc", 200, {"a 0 0 0", "b 14 0 0", "c 28 0 0"}},
      {"breaks at the limit",
       "あいうえ"_sj,
       112,
       {"あ 0 0 0"_sj, "い 28 0 0"_sj, "う 56 0 0"_sj, "え 0 0 1"_sj}},
      {"a closing mark hangs past the limit",
       "あいう。え"_sj,
       112,
       {"あ 0 0 0"_sj, "い 28 0 0"_sj, "う 56 0 0"_sj, "。 84 0 0"_sj, "え 0 0 1"_sj}},
      {"two closing marks take the letter before them along",
       "あいう。」え"_sj,
       112,
       {"あ 0 0 0"_sj, "い 28 0 0"_sj, "う 0 0 1"_sj, "。 28 0 1"_sj, "」 56 0 1"_sj, "え 0 0 2"_sj}},
      {"an opening mark that fits last moves on",
       "あい「えお"_sj,
       112,
       {"あ 0 0 0"_sj, "い 28 0 0"_sj, "「 0 0 1"_sj, "え 28 0 1"_sj, "お 56 0 1"_sj}},
      {"a letter wider than the line stands alone", "あい"_sj, 40, {"あ 0 0 0"_sj, "い 0 0 1"_sj}},
      {"no automatic break",
       "<NORETURN>あいうえお"_sj,
       112,
       {"あ 0 0 0"_sj, "い 28 0 0"_sj, "う 56 0 0"_sj, "え 84 0 0"_sj, "お 112 0 0"_sj}},
      {"BR and | end lines", "a<BR>b|c", 200, {"a 0 0 0", "b 0 0 1", "c 0 0 2"}},
      {"tracking adds after every letter", "a<TRACK=3>bc", 200, {"a 0 0 0", "b 14 0 0", "c 31 0 0"}},
      {"first and left indents",
       "<FIRSTINDENT=20><LEFTINDENT=10>あいうあいう|え"_sj,
       140,
       {"あ 20 0 0"_sj, "い 48 0 0"_sj, "う 76 0 0"_sj, "あ 10 0 1"_sj, "い 38 0 1"_sj, "う 66 0 1"_sj,
        "え 20 0 2"_sj}},
      {"auto-indent after an opening mark, restored by |",
       "<AUTOINDENT=\"「\">「あいうえおかき|くけこさし"_sj,
       140,
       {"「 0 0 0"_sj, "あ 28 0 0"_sj, "い 56 0 0"_sj, "う 84 0 0"_sj, "え 28 0 1"_sj, "お 56 0 1"_sj,
        "か 84 0 1"_sj, "き 28 0 2"_sj, "く 0 0 3"_sj, "け 28 0 3"_sj, "こ 56 0 3"_sj, "さ 84 0 3"_sj,
        "し 0 0 4"_sj}},
      {"right alignment puts the last letter's left edge on the limit",
       "<ALIGN=right>ab", 200, {"a 158 0 0", "b 172 0 0"}},
      {"right alignment before a colour change aligns the pen",
       "<ALIGN=right>ab<COL=\"FF0000\">", 200, {"a 144 0 0", "b 158 0 0"}},
      {"centring halves the shift, BR not counted",
       "<ALIGN=center>ab<BR>c", 200, {"a 79 0 0", "b 93 0 0", "c 86 0 1"}},
      {"letters sit on the bottom of their line",
       "a<SIZE=14>b<BASELINE=3>c", 200, {"a 0 0 0", "b 14 14 0", "c 21 11 0"}},
      {"ruby makes the line taller", "a表[ひょう]"_sj, 200, {"a 0 13 0", "表 14 0 0"_sj}},
      {"a lead byte at the end is a narrow letter", "a\x83", 200, {"a 0 0 0", "\x83 14 0 0"}},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(Rows(Lay(c.text, c.width)), c.rows) << c.name;
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(Layout, TabStops) {
  const LayoutCase cases[] = {
      {"pen 130 to 200", "<TABWIDTH=100><FIRSTINDENT=130>\ta", 400, {"a 200 0 0"}},
      {"pen 200 to 300", "<TABWIDTH=100><FIRSTINDENT=200><TAB>a", 400, {"a 300 0 0"}},
      {"four letter sizes by default", "a\tb\tc", 400, {"a 0 0 0", "b 112 0 0", "c 224 0 0"}},
      {"a width below 1 takes the default", "<TABWIDTH=-5>a\tb", 400, {"a 0 0 0", "b 112 0 0"}},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(Rows(Lay(c.text, c.width)), c.rows) << c.name;
  // The default follows the default size, and a size of 0 still gets further.
  EXPECT_EQ(Rows(Lay("a\tb", 400, "<SIZE=20>")), (std::vector<std::string>{"a 0 0 0", "b 80 0 0"}));
  EXPECT_EQ(Rows(Lay("\t\tb", 400, "<SIZE=0>")), (std::vector<std::string>{"b 2 0 0"}));
  EXPECT_EQ(Rows(Lay("a\tb", 400, "<TABWIDTH=50>")), (std::vector<std::string>{"a 0 0 0", "b 50 0 0"}));
}

TEST_F(Layout, FeedsAndEmptyLines) {
  struct FeedCase {
    std::string text;
    std::vector<std::string> lines;
  };
  const FeedCase cases[] = {
      {"a<FEED=0><BR>b", {"28/0", "28/0"}},
      {"a<FEED=-4><BR>b", {"28/4", "28/4"}},
      {"a<FEED=40><BR>b", {"28/12", "28/12"}},
      {"a<FEED=40><BR><SIZE=14>b", {"28/26", "14/12"}},
      {"a||b", {"28/-27", "28/-27", "28/-27"}},
      {"<SIZE=10>a||b", {"10/-27", "28/-9", "10/-27"}},
  };
  for (const FeedCase& c : cases) EXPECT_EQ(LineMetrics(Lay(c.text, 200)), c.lines) << c.text;
  // The default format's feed holds from the start.
  EXPECT_EQ(LineMetrics(Lay("a<BR>b", 200, "<FEED=36>")), (std::vector<std::string>{"28/8", "28/8"}));
}

TEST_F(Layout, ItemsOfAPage) {
  const TextControl& c = Lay("a<WAIT=30>b<BR>?c%d#", 200);
  std::vector<std::string> kinds;
  for (const ZTextItem& item : c.Items()) {
    std::string kind = std::to_string(item.m_Kind);
    if (item.m_Kind == ZTextItem::kTag) kind.append(":").append(std::to_string(item.m_Tag.m_Id));
    kinds.push_back(kind);
  }
  // Letters 1, events 0, line ends 2, the text end 3, the terminator 4;
  // "?" and "%" inside the text end a paragraph first, so BR then "?"
  // leaves an empty line.
  EXPECT_EQ(kinds, (std::vector<std::string>{"1", "0:206", "1", "2", "2", "0:203", "1", "2", "0:204", "1", "0:201",
                                             "3", "4"}));
  EXPECT_EQ(c.Items()[1].m_Tag.m_Value[0], 30);
  EXPECT_EQ(c.Items()[5].m_SelectItem, 1);
  EXPECT_EQ(c.Items()[8].m_SelectItem, 0);
  EXPECT_EQ(c.Items()[3].m_FirstOnLine, 1);
  EXPECT_EQ(c.Items()[2].m_FirstOnLine, 0);
  EXPECT_EQ(c.Items()[0].m_Width, 14);
  EXPECT_EQ(c.Items()[0].m_Height, 28);

  // One line: its letters, a text end and a terminator.
  Lay("ab", 200);
  ASSERT_EQ(control.Items().size(), 4u);
  EXPECT_EQ(control.Items()[2].m_Kind, ZTextItem::kTextEnd);
  EXPECT_EQ(control.Items()[3].m_Kind, ZTextItem::kTerminator);
  // An empty text: a text end and a terminator.
  Lay("", 200);
  ASSERT_EQ(control.Items().size(), 2u);
  EXPECT_EQ(control.Items()[0].m_Kind, ZTextItem::kTextEnd);
}

TEST_F(Layout, ItemsCarryTheDrawAttributesInForce) {
  const TextControl& c = Lay("a<COL=\"00FF00\"><B>b<SIZE=20>c[x]", 400, "<SIZE=24><FONT=1>");
  ASSERT_GE(c.Items().size(), 3u);
  EXPECT_EQ(c.Items()[0].m_Draw.m_Color, 0xFFFFFF);
  EXPECT_EQ(c.Items()[0].m_Draw.m_Size, 24);
  EXPECT_EQ(c.Items()[0].m_Draw.m_Font, 1);
  EXPECT_EQ(c.Items()[1].m_Draw.m_Color, 0x00FF00);
  EXPECT_EQ(c.Items()[1].m_Draw.m_Bold, 1);
  EXPECT_EQ(c.Items()[2].m_Draw.m_Size, 20);
  EXPECT_EQ(c.Items()[2].m_Draw.m_Ruby, (std::vector<std::string>{"x"}));
  // Ruby: size 20 / 2 - 1 = 9, one narrow ruby letter 4 wide under a 10-wide letter.
  EXPECT_EQ(c.Items()[2].m_Width, 10);
  EXPECT_EQ(c.Items()[2].m_Height, 29);
}

TEST_F(Layout, EveryLetterCarriesTheGamesAntialiasLevel) {
  const std::pair<int, int> levels[] = {{1, 1}, {0, 0}, {2, 2}, {5, 2}, {-3, 0}};
  for (auto [set, carried] : levels) {
    zvn::SetTextAntialias(set);
    // Pages of labels and dialogs (option 0, no back log) lay out the same way.
    for (bool toBackLog : {true, false}) {
      control.Clear();
      control.AddTextArea(0, 0, 400, 400, false);
      control.SetText("a漢<B>b"_sj, 0, toBackLog);
      for (const ZTextItem& item : control.Items())
        if (item.m_Kind == ZTextItem::kLetter) {
          EXPECT_EQ(item.m_Draw.m_Antialias, carried) << set;
        }
    }
  }
}

TEST_F(Layout, TheCursorStopsOnTheTerminator) {
  EXPECT_TRUE(control.IsEmpty());
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Kind, ZTextItem::kReset);
  Lay("a", 100);
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Kind, ZTextItem::kLetter);
  EXPECT_EQ(control.GetNextItem().m_Kind, ZTextItem::kTextEnd);
  control.NextItem();
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Kind, ZTextItem::kTerminator);
  EXPECT_EQ(control.GetNextItem().m_Kind, ZTextItem::kTerminator);
  // A page appended behind the terminator leaves the cursor on it.
  control.SetText("b", 0, false);
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Kind, ZTextItem::kTerminator);
  control.Clear();
  EXPECT_EQ(control.GetCurrentItem().m_Kind, ZTextItem::kReset);
}

TEST_F(Layout, ATextAreaThatNamesNoAreaLaysOutZeroWide) {
  const TextControl& c = Lay("<TEXTAREA=3>ab", 200);
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"a 0 0 0", "b 0 0 1"}));
  EXPECT_EQ(Count("text area 3"), 1);
  EXPECT_EQ(c.GetTextArea(), ZTextArea{});
  control.AddTextArea(5, 6, 300, 100, false);
  control.SetText("<TEXTAREA=1>ab", 0, false);
  EXPECT_EQ(control.GetTextArea(), (ZTextArea{5, 6, 300, 100}));
}

TEST_F(Layout, HostileTextsEnd) {
  // Every line gets further, whatever the indents and widths say.
  for (const std::string& text :
       {std::string("<RIGHTINDENT=9999><FIRSTINDENT=-500>abcdef"), std::string("<LEFTINDENT=99999>a|b|c"),
        std::string("<SIZE=-20>abc<TAB><TAB>"), std::string(300, '|') + "<ALIGN=right>x",
        std::string("<AUTOINDENT=\"a\">aaaaaaaaaaaaaaaaaaaaaaaaaa"),
        // Values at the ends of the int range: no sum or product overflows.
        std::string("<SIZE=2147483647>ab<TRACK=2147483647>c\td<FEED=-2147483648><BR>x[yz]"),
        std::string("<SIZE=-2147483648><ALIGN=right><RIGHTINDENT=-2147483648>ab<BASELINE=2147483647>c"),
        std::string("<TABWIDTH=1><FIRSTINDENT=2147483647>\t\t<AUTOINDENT=\"a\">a<ALIGN=center>"
                    "<LEFTINDENT=-2147483648>|a")}) {
    const TextControl& c = Lay(text, 30);
    ASSERT_FALSE(c.Items().empty());
    EXPECT_EQ(c.Items().back().m_Kind, ZTextItem::kTerminator) << text;
  }
}

}  // namespace
