// The save/load screen in the program: one generated game run twice, told
// apart by a persistent variable. The first run saves into slot 1 through
// the save screen, the second loads it through the load screen and
// resumes where the first took its snapshot.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_input.h"
#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "layers/layer_base.h"
#include "text/windows/zsv_file.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// The colour of definition cell c, a filled image of its own.
std::uint32_t CellColour(int c) { return 0x400000u + static_cast<std::uint32_t>(c) * 0x050307u; }

// Cells (animation numbers): digits 0 to 9, date and time separators 10
// and 11, marker 12, no-data mark 13, dialogs 14 to 17, tabs 20 and 21
// (normal, focused, checked: 20, 22, 24), return 26, slot focus 27,
// press 28, empty press 29, yes 30, no 31, results 32 and 33.
constexpr int kCells = 34;
constexpr int kSlotX = 20, kSlotY = 20, kSlotDy = 220;
constexpr int kThumbX = 10, kThumbY = 10, kThumbW = 160, kThumbH = 120;
constexpr int kDigitsX = 180, kDigitsY = 10, kDigitSpacing = 12;
constexpr int kDateX = 180, kDateY = 40;

std::vector<std::string> Definition() {
  std::string names = "$CGF=", all = "#ALL=";
  for (int c = 0; c < kCells; ++c) {
    const int w = c >= 14 && c <= 17 ? 300 : c == 13 ? 50 : 10;
    const int h = c >= 14 && c <= 17 ? 120 : 10;
    char spec[64];
    std::snprintf(spec, sizeof spec, "\"<%d*%d:%06X\"", w, h, CellColour(c));
    names.append(c ? "," : "").append(spec);
    all.append(c ? "," : "").append(std::to_string(c)).append(",").append(std::to_string(c));
  }
  std::string yes = "#SVO=", no = "#SVC=";
  for (int m = 0; m < 4; ++m) {
    yes += std::string(m ? "," : "") + "40,80,80,30,30,30,30,-1,-1,6";
    no += std::string(m ? "," : "") + "180,80,80,30,31,31,31,-1,-1,4";
  }
  return {names,
          all,
          "$SVW=\"<640*480:103050\",\"<640*480:105030\",\"<640*480:301050\",\"<640*480:503010\"",
          "#SVG=20,450,40,20,50,0,2,20,22,24,-1,-1",
          "#SVR=560,450,60,20,26,26,26,-1,-1",
          "#SVL=20,20,0,220,1,2,0",
          "#SVP=10,10,160,120",
          "#SVS=0,0,600,200,27,28,-1,-1,29,-1",
          "#SVF=180,10,12,0",
          "#SVN=0,0,12",
          "#SVD=180,40,12,0,10,11",
          "#SVT=180,80,180,110",
          "$SVX=\"<SIZE=16>\",\"<SIZE=16>\"",
          "#SVU=10,10,13",
          "#SVQ=300,120,14,20,20,12,0,300,120,15,20,20,12,0,300,120,16,0,0,0,0,300,120,17,0,0,0,0",
          yes,
          no,
          "#SVV=170,180,32,33"};
}

// The dialog is centred at 170, 180: yes at 210, 260 and no at 350, 260.
constexpr int kYesX = 250, kYesY = 275;


std::uint32_t Background(int n, int x, int y) {
  return static_cast<std::uint32_t>((x + 60 * n) & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
         static_cast<std::uint32_t>(0x40 * n & 0xFF);
}

using zvn::testing::BmpPixel;

class SaveScreenEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  void SetUp() override {
    for (int n = 0; n < 3; ++n)
      zvn::testing::WriteBytes(Program() / ("bg" + std::to_string(n) + ".bmp"),
                               zvn::EncodeBitmap24(kW, kH, [n](int x, int y) { return Background(n, x, y); }));
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDG #run", "@CDW #bg"});
    Write("GAME/Game.ZSV", Definition());
    Write("GAME/Game.ZMN", {"$MNS = \"File\", \".Load\", \".Save\", \".Quick load\", \".Quick save\"",
                            "#MNF = 0, 11, 12, 13, 14"});
    // Run 1 sets #bg and takes its snapshot; after it, run 1 (#run 0)
    // opens the save screen, a load in run 2 (#run 1) shows the
    // background #bg selects.
    Write("main.zsn", {"@CIF #run,\":RN\"", "@LLD 0,\"bg1.bmp\"", "@LUD ", "@CSS #bg,2", "@LCA ",
                       "@CIF #run,\":SW\"", "@CSS #run,1", "@CSM \"Save\",\"Me\",4", "@MNF 12", "@CWT 100000",
                       ":SW", "@CJC #bg,\":B0\",\":B1\",\":B2\"", ":B0", ":B1", "@CWT 100000", ":B2",
                       "@LLD 0,\"bg2.bmp\"", "@LUD ", "@CWT 100000", ":RN", "@LLD 0,\"bg0.bmp\"", "@LUD ",
                       "@MNF 11", "@CWT 100000"});
  }

  std::filesystem::path Slot(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "GAME.S%02d", n);
    return Program() / name;
  }
};

// Run 1: the save screen opens with the cursor on the first tab; the
// pointer goes onto slot 1 and clicks (an empty slot saves at once), then
// onto the return button.
const std::vector<std::string> kSaveInput{"20 move 300 100", "22 left", "45 move 590 460", "47 left"};
// Run 2: the load screen opens on slot 1; a click on it and on yes.
const std::vector<std::string> kLoadInput{"20 move 320 120", "22 left", "40 move 250 275", "42 left"};

TEST_F(SaveScreenEndToEnd, RunOneSavesSlotOneAndRunTwoLoadsItThroughTheDialog) {
  RunHeadless(80, kSaveInput);
  const std::vector<std::uint8_t> slot = zvn::testing::ReadBytes(Slot(1));
  ASSERT_GE(slot.size(), 2048u);
  const std::vector<std::uint32_t> words = zvn::testing::Words(slot);
  EXPECT_EQ(words[7], static_cast<std::uint32_t>(kThumbW));
  EXPECT_EQ(words[8], static_cast<std::uint32_t>(kThumbH));
  // "Save" and "Me".
  EXPECT_EQ(words[9], 6u);
  EXPECT_TRUE(Has("GAME.SGV"));
  EXPECT_NE(Read("GAME.INI").find("SaveLatest"), std::string::npos);
  EXPECT_FALSE(Has("GAME.S00"));

  // Stopped on the open load screen: slot 1's thumbnail as its header
  // holds it, its number and its date.
  std::vector<std::uint8_t> bmp = RunHeadless(30, {});
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  int wrong = 0;
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x)
      wrong += BmpPixel(bmp, kSlotX + kThumbX + x, kSlotY + kThumbY + y) !=
               (words[512 + static_cast<std::size_t>(y * kThumbW + x)] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  // The thumbnail is run 1's screen: bg1, scaled and mosaicked.
  EXPECT_NE(words[512] & 0xFFFFFF, 0x103050u);
  auto at = [&](int x, int y) { return BmpPixel(bmp, x, y); };
  EXPECT_EQ(at(kSlotX + kDigitsX + 2, kSlotY + kDigitsY + 2), 0x103050u);  // no tens digit
  EXPECT_EQ(at(kSlotX + kDigitsX + kDigitSpacing + 2, kSlotY + kDigitsY + 2), CellColour(1));
  const std::array<int, 16> date =
      SlotDateCharacters({static_cast<int>(words[1]), static_cast<int>(words[2]), static_cast<int>(words[3]),
                          static_cast<int>(words[4]), static_cast<int>(words[5]), static_cast<int>(words[6])},
                         0, 10, 11);
  for (int k = 0; k < 16; ++k) {
    const std::uint32_t want = date[k] < 0 ? 0x103050u : CellColour(date[k]);
    EXPECT_EQ(at(kSlotX + kDateX + k * kDigitSpacing + 2, kSlotY + kDateY + 2), want) << "character " << k;
  }
  // Slot 2 is empty: its no-data mark.
  EXPECT_EQ(at(kSlotX + kThumbX + 2, kSlotY + kSlotDy + kThumbY + 2), CellColour(13));

  // Run 2 loads slot 1 and goes on after run 1's snapshot: #bg 2.
  bmp = RunHeadless(110, kLoadInput);
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) wrong += BmpPixel(bmp, x, y) != Background(2, x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(zvn::testing::ReadBytes(Slot(1)), slot);
}

TEST_F(SaveScreenEndToEnd, TheLoadedGameSnapshotsAsStoredThenQuickSavesAndLoads) {
  RunHeadless(80, kSaveInput);
  const std::vector<std::uint8_t> slot = zvn::testing::ReadBytes(Slot(1));
  ASSERT_GE(slot.size(), 2048u);
  const std::vector<std::uint8_t> stored(slot.begin() + zvn::testing::Words(slot)[0], slot.end());
  const std::string input = (folder.Path() / "load.txt").string();
  {
    std::ofstream out(input);
    for (const std::string& line : kLoadInput) out << line << "\n";
  }
  // 0 loading slot 1, 1 quick saving, 2 quick loading, 3 done.
  int phase = 0;
  int frame = 0;
  RunGameInProcess(
      300,
      [&](ZGameApp& app) {
        auto* layers = dynamic_cast<ZLayerBase*>(app.Layers());
        auto* in = dynamic_cast<ZScriptedInput*>(app.Input());
        if (layers == nullptr || in == nullptr) return false;
        if (++frame == 1) {
          EXPECT_TRUE(in->LoadScript(input));
        }
        const bool bg2 = app.Variables()->GetNumberByName("#bg", 0) == zvn::IntToFixed(2);
        const bool idle = layers->GetState() == ZLayerBaseInterface::kStateIdle && !layers->IsSystemLayerShown();
        // The pointer glides onto yes by itself; the click comes later.
        auto yes = [&] {
          in->moveFrames[in->frame + 30] = {kYesX, kYesY};
          in->leftFrames.insert(in->frame + 32);
        };
        if (phase == 0 && bg2) {
          // The load restored the layer manager from inside the screen's
          // frame step: the screen ends with a transition to idle.
          EXPECT_EQ(layers->GetState(), ZLayerBase::kStateTransition);
          std::vector<std::uint8_t> block;
          EXPECT_TRUE(app.Archive().Snapshot().Encode(block));
          EXPECT_EQ(block, stored);
          phase = 1;
        } else if (phase == 1 && idle) {
          // With a save/load screen and a snapshot the menu offers all four.
          for (int item : {11, 12, 13, 14}) EXPECT_TRUE(app.Paths().m_Menu.IsEnabled(item)) << item;
          EXPECT_TRUE(app.RequestQuickSave());
          yes();
          phase = 2;
        } else if (phase == 2 && idle && std::filesystem::exists(Slot(0))) {
          EXPECT_EQ(zvn::testing::ReadBytes(Slot(0)), stored);
          // Changed after the quick save, undone by the quick load.
          app.Variables()->SetNumberByName(zvn::IntToFixed(7), "#bg", 0);
          EXPECT_TRUE(app.RequestQuickLoad());
          yes();
          phase = 3;
        } else if (phase == 3 && bg2) {
          phase = 4;
        }
        return phase < 4;
      },
      [&](ZGameApp&) {});
  EXPECT_EQ(phase, 4);
}

TEST_F(SaveScreenEndToEnd, NoSlotFileLeavesMinusOneAcrossRuns) {
  // Run 1 opens the save screen without any slot file and saves nothing.
  RunHeadless(40, {});
  const std::string settings = Read("GAME.INI");
  ASSERT_NE(settings.find("SaveLatest"), std::string::npos);
  EXPECT_EQ(std::stod(settings.substr(settings.find('=', settings.find("SaveLatest")) + 1)), -1.0);
  // A slot file that another copy of the game wrote since.
  ZSlotHeader header;
  header.date = {2011, 3, 7, 9, 5, 0};
  header.thumbWidth = kThumbW;
  header.thumbHeight = kThumbH;
  std::vector<std::uint8_t> bytes = header.EncodeArea();
  bytes.resize(bytes.size() + 4 * kThumbW * kThumbH, 0x7F);
  bytes.resize(bytes.size() + 64, 0);
  zvn::testing::WriteBytes(Slot(1), bytes);
  // Run 2 opens the load screen: slot 1 shows, but no search made it the
  // latest: no marker, the cursor on the first tab, not on slot 1.
  const std::vector<std::uint8_t> bmp = RunHeadless(30, {});
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  EXPECT_EQ(BmpPixel(bmp, kSlotX + kThumbX + 5, kSlotY + kThumbY + 5), 0x7F7F7Fu);
  EXPECT_EQ(BmpPixel(bmp, kSlotX + 2, kSlotY + 2), 0x103050u);
  const std::string after = Read("GAME.INI");
  EXPECT_EQ(std::stod(after.substr(after.find('=', after.find("SaveLatest")) + 1)), -1.0);
}

}  // namespace
