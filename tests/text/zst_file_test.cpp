// Text labels and the string layer file: a label's first line at its
// place, rebuilt only when its expansion changes, moved when only its
// position does.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "layers/cell.h"
#include "layers/cell_testing.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"
#include "script/value.h"
#include "script/variables.h"
#include "text/text_services.h"
#include "text/zst_file.h"

namespace {

// Fixture for a label file drawn into a real cell control. The measurer and variables are
// installed through global setters and belong to this object, so TearDown takes them out again
// before the members go.
class Zst : public cell_testing::Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    zvn::SetTextMeasurer(&m_Measurer);
    zvn::SetTextVariables(&vars);
    vars.DefineWork("#hp", 1);
    // Open creates its file by type number, so this factory must be registered first; its cast to
    // ZZstFile throws for any other class.
    RegisterLayerFileClass(6, [] { return std::make_unique<ZZstFile>(); });
  }
  void TearDown() override {
    // The file goes while the measurer and variables are still installed. Left to the destructor,
    // it would outlive m_Measurer, which is declared last and so destroyed first.
    file.reset();
    // The level is a global setting, and the antialias test ends with it at 5.
    zvn::SetTextAntialias(1);
    RegisterLayerFileClass(6, {});
    zvn::SetTextVariables(nullptr);
    zvn::SetTextMeasurer(nullptr);
    Screen::TearDown();
  }
  // Loading already lays the labels out, so the cell control, the variables and the antialias
  // level must be set before it. A second call replaces the file of the first.
  ZZstFile& Open(const std::string& lines) {
    WriteLines("names.zst", lines);
    file = CreateLayerFile(GetLayerFileType("names.zst"), "names.zst");
    file->SetCellControl(&cells);
    file->Load("names.zst");
    return dynamic_cast<ZZstFile&>(*file);
  }
  void SetHp(int v) { vars.SetNumber(ZValue(0, "#hp"), zvn::IntToFixed(v)); }
  // The ids and positions of the letter handles (every key but 0).
  struct Letter {
    int id, x, y;
    bool operator==(const Letter&) const = default;
  };
  // Listed in handle order, which the tests rely on when they take the first or last letter.
  std::vector<Letter> Letters() const {
    std::vector<Letter> out;
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      const ZDrawInfo* d = cells.DrawGetInfo(h);
      if (d->m_Key != 0) out.push_back({cells.DrawGetId(h), d->m_X, d->m_Y});
    }
    return out;
  }
  // Keeps the lines that begin with the error mark and cuts off the mark and the space after it.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const std::string& l : m_Capture.lines)
      if (l.find("【エラー】"_sj) == 0) out.push_back(l.substr(std::string("【エラー】 "_sj).size()));
    return out;
  }

  ZVariableManager vars;
  ZCellControl cells;
  std::unique_ptr<ZLayerFile> file;

 private:
  zvn::ZFixedWidthMeasurer m_Measurer;
};

TEST_F(Zst, AValueLabelIsRebuiltOnlyWhenTheValueChanges) {
  SetHp(5);
  Open("$STT=\"{#hp}\"\n#STP=0,30,40");

  const std::vector<Letter> first = Letters();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].x, 30);
  file->LabelDrawAll();
  // Ids are compared too, so letters rebuilt under new ids at the same places would fail here.
  EXPECT_EQ(Letters(), first);

  SetHp(123);
  file->LabelDrawAll();
  const std::vector<Letter> rebuilt = Letters();
  // One letter per digit: 5 gave one, 123 gives three.
  ASSERT_EQ(rebuilt.size(), 3u);
  EXPECT_NE(rebuilt[0].id, first[0].id);

  // A move alone moves the same letters.
  file->LabelSetPos(0, 50, 60);
  file->LabelDrawAll();
  const std::vector<Letter> moved = Letters();
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0], (Letter{rebuilt[0].id, 50, 60}));
}

TEST_F(Zst, APositionBeyondTheTextsMakesEmptyLabels) {
  ZZstFile& zst = Open("$STT=\"a\",\"b\"\n#STP=5,30,40");
  // Position 5 stretches the two texts to labels 0 to 5; 2 to 5 have no text and so no letters.
  EXPECT_EQ(zst.Labels().Count(), 6);
  EXPECT_EQ(Letters().size(), 2u);
  file->LabelSetText(5, "c");
  file->LabelDrawAll();
  ASSERT_EQ(Letters().size(), 3u);
  // The late text appears where #STP put the label before it had any.
  EXPECT_EQ(Letters().back().x, 30);
  EXPECT_EQ(Letters().back().y, 40);
}

TEST_F(Zst, ALabelShowsItsFirstLineOnly) {
  Open("$STT=\"上|下\""_sj);

  EXPECT_EQ(Letters().size(), 1u);
  int w = 0, h = 0;
  file->LabelGetSize(0, &w, &h);
  EXPECT_EQ(w, 28);
  // One full-width letter is 28 x 28; a second line would add to the height.
  EXPECT_EQ(h, 28);
}

TEST_F(Zst, LabelsTheFileHasNotGotAreIgnored) {
  ZZstFile& zst = Open("$STT=\"a\"");
  // The numbers just either side of the only label, 0.
  for (int label : {-1, 1}) {
    file->LabelSetText(label, "x");
    file->LabelSetPos(label, 1, 1);
    file->LabelSetVisible(label, false);
  }
  file->LabelDrawAll();
  EXPECT_EQ(zst.Labels().Count(), 1);
  EXPECT_EQ(Letters().size(), 1u);
}

TEST_F(Zst, AHiddenLabelHasNoLettersAndKeepsItsSize) {
  Open("$STT=\"ab\",\"c\"\n#STH=1");
  // #STH=1 hides "c" from the start, so both letters are those of "ab".
  EXPECT_EQ(Letters().size(), 2u);
  file->LabelSetVisible(0, false);
  file->LabelDrawAll();
  EXPECT_TRUE(Letters().empty());
  int w = 0, h = 0;
  file->LabelGetSize(0, &w, &h);
  // Two half-width letters of 14 each, still measured while hidden.
  EXPECT_EQ(w, 28);
  EXPECT_EQ(h, 28);
}

TEST_F(Zst, LabelNumbersOutsideTheHandleRangeAreRefused) {
  ZZstFile& zst = Open("$STT=\"a\"\n#STP=70000,0,0, -1,0,0\n#STH=65537");
  // An accepted 70000 would have lengthened the list, as 5 does above.
  EXPECT_EQ(zst.Labels().Count(), 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"定義行#STP のラベル番号 70000 が範囲外です."_sj,
                                                "定義行#STP のラベル番号 -1 が範囲外です."_sj,
                                                "定義行#STH のラベル番号 65537 が範囲外です."_sj}));
}

// Labels lay out like pages: every letter carries the game's level.
TEST_F(Zst, ALabelsLettersCarryTheGamesAntialiasLevel) {
  // Each pair is the level set and the level the letters carry: 5 is held to 2.
  for (auto [set, carried] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{5, 2}}) {
    zvn::SetTextAntialias(set);
    Open("$STT=\"a漢\""_sj);
    int letters = 0;
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      if (cells.DrawGetInfo(h)->m_Key == 0) continue;
      const ZCell* cell = cells.DrawGetCell(h);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->m_TextInfo.m_Antialias, carried) << set;
      ++letters;
    }
    // Guards against the loop passing because it met no letters.
    EXPECT_EQ(letters, 2) << set;
  }
}

}  // namespace
