// The menu bar built from menu files: popups, command entries, separators,
// the built-in default and normal menus, labels as ImGui shows them.
#include "engine/menu.h"

#include <gtest/gtest.h>

#include "engine/menu_bar.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/sj.h"
#include "testing/script_fakes.h"

namespace {

using Entry = ZMenu::Entry;

// The bar as text: "caption=command" for commands, "caption[...]" for a
// popup, "-" for a separator.
std::string Describe(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    if (!out.empty()) out += " ";
    if (e.separator) {
      out += "-";
    } else if (e.IsPopup()) {
      out += e.caption + "[" + Describe(e.items) + "]";
    } else {
      out += e.caption + "=" + std::to_string(e.command);
    }
  }
  return out;
}

class MenuBuildTest : public ::testing::Test {
 protected:
  MenuBuildTest() { SetBaseFolder(folder.Path().string() + "/"); }
  ~MenuBuildTest() override { SetBaseFolder(""); }
  std::string Built(const std::vector<std::string>& lines) {
    folder.Write("m.zmn", lines);
    menu.Load("m.zmn");
    menu.Build();
    return Describe(menu.Bar());
  }
  zvn::testing::TempFolder folder;
  ZMenu menu;
};

TEST_F(MenuBuildTest, BarsFromFiles) {
  struct Case {
    std::vector<std::string> lines;
    std::string bar;
  } cases[] = {
      // Two bare top-level entries are two commands.
      {{"$MNS=\"A\",\"B\"", "#MNF=13,14"}, "A=50013 B=50014"},
      // "." under a popup is a separator; the leading "." of an item goes.
      {{"$MNS=\"F\",\".X\",\".\",\".Y\"", "#MNF=0,11,0,12"}, "F[X=50011 - Y=50012]"},
      // Items before the first top-level entry are dropped.
      {{"$MNS=\".lost\",\".\",\"T\",\".I\"", "#MNF=11,0,0,12"}, "T[I=50012]"},
      // A popup, then a bare entry after it; captions over two lines.
      {{"$MNS=\"P\",\".a\"", "$MNS=\"Q\"", "#MNF=0,21,22"}, "P[a=50021] Q=50022"},
      // Fewer numbers than captions: the rest are 0.
      {{"$MNS=\"A\",\"B\"", "#MNF=5"}, "A=50005 B=50000"},
      // Long captions and many entries are kept whole.
      {{"$MNS=\"" + std::string(300, 'c') + "\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\""},
       std::string(300, 'c') + "=50000 2=50000 3=50000 4=50000 5=50000 6=50000 7=50000 8=50000 9=50000 10=50000 11=50000"},
      // No captions at all: an empty bar (the placeholder never shows).
      {{"$MND=\"x\""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    EXPECT_EQ(Built(c.lines), c.bar);
  }
}

TEST_F(MenuBuildTest, ReloadReplacesItemsFlagsAndBar) {
  Built({"$MNS=\"F\",\".Q\",\".S\"", "#MNF=0,15,33"});
  menu.CheckItem(33, true);
  EXPECT_EQ(Built({"$MNS=\"H\",\".V\"", "#MNF=0,52"}), "H[V=50052]");
  EXPECT_FALSE(menu.IsDefined(15));
  EXPECT_FALSE(menu.IsChecked(33));
  EXPECT_TRUE(menu.IsEnabled(52));
  // Item 52 is not in the next file: enabling it does nothing.
  Built({"$MNS=\"H\",\".V\"", "#MNF=0,51"});
  menu.EnableItem(52, true);
  EXPECT_FALSE(menu.IsEnabled(52));
  EXPECT_FALSE(menu.IsDefined(52));
}

TEST(MenuBuild, DefaultMenuGivesItsTable) {
  ZMenu menu;
  menu.Load("");
  menu.Build();
  const std::string expected = "ﾌｧｲﾙ(&F)[終了(&Q)=50015] "_sj
                               "画面表示(&V)[ｳｨﾝﾄﾞｳ(&W)=50022 ﾌﾙｽｸﾘｰﾝ(&F)=50023] "_sj
                               "ｻｳﾝﾄﾞ(&S)[ﾎﾞﾘｭｰﾑ(&V)...=50041] "_sj
                               "ﾍﾙﾌﾟ(&H)[ﾍﾙﾌﾟ(&H)=50051 - ﾎｰﾑﾍﾟｰｼﾞを表示(&U)=50052 ﾊﾞｰｼﾞｮﾝ情報(&U)=50053 - "_sj
                               "ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(&S)=50054]"_sj;
  EXPECT_EQ(Describe(menu.Bar()), expected);
}

TEST(MenuBuild, NormalMenuHasItsTwentyFiveItems) {
  ZMenu menu;
  menu.Load(":Normal.zmn");
  EXPECT_EQ(menu.Items().size(), 25u);
  menu.Build();
  std::vector<int> commands;
  int separators = 0;
  ASSERT_EQ(menu.Bar().size(), 5u);
  for (const Entry& top : menu.Bar()) {
    ASSERT_TRUE(top.IsPopup()) << top.caption;
    for (const Entry& e : top.items) {
      if (e.separator) {
        ++separators;
      } else {
        commands.push_back(e.command - ZMenu::kCommandBase);
      }
    }
  }
  EXPECT_EQ(commands, (std::vector<int>{11, 12, 15, 22, 23, 31, 32, 33, 34, 35, 41, 42, 51, 52, 53, 54}));
  EXPECT_EQ(separators, 4);
}

TEST(MenuLabel, DropsTheAccessMarksAndConvertsToUtf8) {
  EXPECT_EQ(MenuLabel("ﾌｧｲﾙ(&F)"_sj), zvn::Cp932ToUtf8("ﾌｧｲﾙ(F)"_sj));
  EXPECT_EQ(MenuLabel("A&&B"), "A&B");
  EXPECT_EQ(MenuLabel("&&&x&"), "&x");
  EXPECT_EQ(MenuLabel("画面表示(&V)"_sj), zvn::Cp932ToUtf8("画面表示(V)"_sj));
}

}  // namespace
