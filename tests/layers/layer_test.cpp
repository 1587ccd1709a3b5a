// The layer object: file types by name, the ready and page slots, commits,
// the forwarders and the image layer file.
#include <gtest/gtest.h>

#include "layers/layer.h"
#include "layers/zcg_file.h"
#include "platform/sj.h"
#include "layer_fakes.h"
#include "cell_testing.h"

namespace {

using layer_fakes::Journal;
using layer_fakes::ScopedClass;

// Checks how a layer picks a class for a file name and how the file then gets from the ready slot
// to the page. LoadReadyFile fills the ready slot and CommitReadyFile moves the file and its cells
// to the page, which Draw shows; LoadPageFile fills the page directly. ScopedClass puts a fake
// behind a file type, and the shared journal records which file was built, called or deleted.
// Tests of redrawing reset the dirty grid just before the step they examine, so that only its
// marks are left to read.
TEST(LayerFileType, ByExtension) {
  cell_testing::Capture capture;
  struct Case {
    const char* name;
    int type;
  } cases[] = {
      {"a.zan", 1},       {"A.ZAN", 1},      {"menu.zbt", 2},   {"msg.ztx", 3},     {"bar.zpb", 4},
      {"ask.zdg", 5},     {"label.zst", 6},  {"count.zct", 7},  {"save.zsv", 8},    {"trail.zmb", 9},
      {"map.zcm", 10},    {"bg.bmp", 0},     {"bg.ZGA", 0},     {"bg.jpg", 0},      {"bg.jpeg", 0},
      {"noext", 0},       {"dir.d/noext", 0}, {"<320*240:FF0000", 0},
  };
  // Upper and lower case are equal, and a dot in a folder name is not taken for an extension. A
  // name without an extension counts as an image, type 0, and reports nothing.
  for (const Case& c : cases) EXPECT_EQ(GetLayerFileType(c.name), c.type) << c.name;
  EXPECT_TRUE(capture.lines.empty());
  EXPECT_EQ(GetLayerFileType("notes.txt"), -1);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_TRUE(capture.Has("未知のファイル形式を読み込もうとしています."_sj));
}

TEST(LayerFileType, TypeWithoutClassBuildsNothing) {
  cell_testing::Capture capture;
  // Finding a type and building its file are separate steps: .ztx has type 3, but no class stands
  // behind it, so the result is null and the report names the file.
  EXPECT_EQ(CreateLayerFile(3, "text.ztx"), nullptr);
  EXPECT_TRUE(capture.Has("text.ztx"));
  EXPECT_NE(CreateLayerFile(2, "menu.zbt"), nullptr);
  EXPECT_NE(CreateLayerFile(10, "map.zcm"), nullptr);
  EXPECT_NE(CreateLayerFile(1, "walk.zan"), nullptr);
  EXPECT_NE(CreateLayerFile(0, "bg.bmp"), nullptr);
  EXPECT_EQ(CreateLayerFile(11, "x"), nullptr);
}

class LayerTest : public cell_testing::Screen {
 protected:
  Journal m_Journal;
};

TEST_F(LayerTest, NewLayerIsEmptyAndCommitsToAnEmptyPage) {
  ZLayer layer;
  EXPECT_TRUE(layer.IsEmpty());
  EXPECT_EQ(layer.GetPageType(), -1);
  // The two negative ready types differ at the commit. With -1 the slot is empty and a commit
  // empties the page; with -2 nothing is pending and a commit leaves the page as it is.
  EXPECT_EQ(layer.GetReadyType(), -1);
  layer.CommitReadyFile();
  EXPECT_TRUE(layer.IsEmpty());
  EXPECT_EQ(layer.GetPageType(), -1);
  EXPECT_EQ(layer.GetReadyType(), -2);
}

TEST_F(LayerTest, ReadyFileShowsOnlyAfterCommit) {
  ScopedClass zan(1, m_Journal);
  ZLayer layer;
  layer.LoadReadyFile("walk.zan");
  EXPECT_EQ(layer.GetReadyType(), 1);
  EXPECT_EQ(layer.GetPageType(), -1);
  EXPECT_FALSE(layer.IsEmpty());
  // Kept to show that the commit moves the loaded cells to the page and does not load the file a
  // second time.
  ZCellControl* readyCells = layer.GetReadyCells();
  layer.CommitReadyFile();
  EXPECT_EQ(layer.GetPageType(), 1);
  EXPECT_EQ(layer.GetPageName(), "walk.zan");
  EXPECT_EQ(layer.GetReadyType(), -2);
  EXPECT_EQ(layer.GetPageCells(), readyCells);
  EXPECT_EQ(layer.GetActiveFile(), layer.GetPageFile());
  // Forwarders address the file loaded last.
  layer.AnimStart(3);
  EXPECT_TRUE(m_Journal.Has("walk.zan: AnimStart 3"));
}

TEST_F(LayerTest, SameImageNameKeepsThePage) {
  WriteZga("bg.zga", 4, 4, std::vector<uint32_t>(16, 0xFF112233));
  ZLayer layer;
  layer.LoadReadyFile("bg.zga");
  layer.CommitReadyFile();
  ZLayerFile* page = layer.GetPageFile();
  ZCellControl* cells = layer.GetPageCells();
  cells->DrawSetPos(0, 7, 9);

  layer.LoadReadyFile("bg.zga");
  // The name already on the page is not loaded again. The ready type goes to -2, so the commit
  // below keeps the same file and cells, along with anything changed in them since.
  EXPECT_EQ(layer.GetReadyType(), -2);
  EXPECT_TRUE(layer.GetReadyFile()->IsNull());
  layer.CommitReadyFile();
  EXPECT_EQ(layer.GetPageFile(), page);
  EXPECT_EQ(layer.GetPageCells(), cells);
  EXPECT_EQ(cells->GetDrawCount(), 1);

  // Another name is loaded even when it names the same picture.
  layer.LoadReadyFile("./bg.zga");
  EXPECT_EQ(layer.GetReadyType(), 0);
  EXPECT_FALSE(layer.GetReadyFile()->IsNull());
}

TEST_F(LayerTest, ClearedReadySlotCommitsToAnEmptyLayer) {
  ScopedClass zan(1, m_Journal);
  ZLayer layer;
  layer.LoadReadyFile("walk.zan");
  layer.CommitReadyFile();
  layer.ClearReadyFile();
  // Until the commit the page stays addressable.
  EXPECT_EQ(layer.GetActiveFile(), layer.GetPageFile());
  EXPECT_EQ(layer.GetReadyType(), -1);
  layer.CommitReadyFile();
  EXPECT_TRUE(layer.IsEmpty());
  EXPECT_TRUE(layer.GetActiveFile()->IsNull());
  EXPECT_TRUE(m_Journal.Has("walk.zan: deleted"));
  // An empty layer still hands out a file object, one whose IsNull is true. The forwarders can
  // therefore be called without a check: a query answers kFixedNone and a command reaches no file.
  EXPECT_EQ(layer.AnimGetValue(0), zvn::kFixedNone);
  layer.AnimStart(0);
  EXPECT_FALSE(m_Journal.Has("walk.zan: AnimStart 0"));
}

// A name that builds nothing never reloads the file in the slot under the
// new name, and the page it commits to is empty with no type.
TEST_F(LayerTest, NamesThatBuildNothing) {
  ScopedClass zan(1, m_Journal);
  // Dialogs and the save screen have a class here, so when they are not built it is the ready slot
  // that refuses them and not a lack of a class.
  ScopedClass zdg(5, m_Journal);
  ScopedClass zsv(8, m_Journal);
  struct Case {
    const char* name;
    bool errorLine;
  } cases[] = {{"ask.zdg", false}, {"save.zsv", false}, {"notes.txt", true}, {"msg.ztx", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Capture.lines.clear();
    m_Journal.calls.clear();
    ZLayer layer;
    layer.LoadReadyFile("walk.zan");
    const int built = m_Journal.built;
    layer.LoadReadyFile(c.name);
    EXPECT_EQ(m_Journal.built, built);
    EXPECT_FALSE(m_Journal.Has(std::string(c.name) + ": Load"));
    // Types meant for the page slot are refused silently. An unknown extension and a type without
    // a class each report one line.
    EXPECT_EQ(m_Capture.lines.size(), c.errorLine ? 1u : 0u);
    layer.CommitReadyFile();
    EXPECT_TRUE(layer.IsEmpty());
    EXPECT_EQ(layer.GetPageType(), -1);
  }
}

TEST_F(LayerTest, PageSlotTakesOnlyButtonsDialogsAndTheSaveScreen) {
  ScopedClass zan(1, m_Journal);
  ScopedClass zbt(2, m_Journal);
  ScopedClass zdg(5, m_Journal);
  ZLayer layer;
  layer.LoadPageFile("ask.zdg");
  EXPECT_EQ(layer.GetPageType(), 5);
  ZLayerFile* dialog = layer.GetPageFile();
  // A refused load neither builds the new file nor clears the slot: the dialog stays, with its
  // type and name.
  layer.LoadPageFile("walk.zan");
  layer.LoadPageFile("bg.bmp");
  EXPECT_EQ(layer.GetPageFile(), dialog);
  EXPECT_EQ(layer.GetPageType(), 5);
  EXPECT_EQ(layer.GetPageName(), "ask.zdg");
  EXPECT_FALSE(m_Journal.Has("walk.zan: Load"));
  layer.LoadPageFile("menu.zbt");
  EXPECT_EQ(layer.GetPageType(), 2);
  EXPECT_TRUE(m_Journal.Has("ask.zdg: deleted"));
  layer.ClearPageFile();
  EXPECT_TRUE(layer.IsEmpty());
  EXPECT_EQ(layer.GetPageType(), -1);
}

TEST_F(LayerTest, InputForwardersAddressThePageAndTheRestTheActiveFile) {
  ScopedClass zbt(2, m_Journal);
  ScopedClass zan(1, m_Journal);
  ZLayer layer;
  layer.LoadPageFile("menu.zbt");
  // Both slots are now filled. The file loaded last, walk.zan, is the active one, while menu.zbt
  // stays the page.
  layer.LoadReadyFile("walk.zan");
  m_Journal.waiting["menu.zbt"] = true;
  EXPECT_TRUE(layer.IsWaiting());
  layer.StartInput();
  layer.SetMode(2);
  layer.PutText("hi", 0);
  layer.SetPos(3, 4);
  EXPECT_TRUE(m_Journal.Has("menu.zbt: StartInput"));
  EXPECT_TRUE(m_Journal.Has("menu.zbt: SetMode 2"));
  EXPECT_TRUE(m_Journal.Has("walk.zan: PutText hi"));
  EXPECT_TRUE(m_Journal.Has("walk.zan: SetPos 3,4"));
}

TEST_F(LayerTest, CommitMarksTheNewPictureDirty) {
  WriteZga("spot.zga", 10, 10, std::vector<uint32_t>(100, 0xFFFFFFFF));
  ZLayer layer;
  layer.LoadReadyFile("spot.zga");
  // The position goes to the file still in the ready slot. The grid is reset after it, so the
  // marks read below come from the commit alone.
  layer.SetPos(50, 40);
  m_Grid.Reset();
  layer.CommitReadyFile();
  RECT box{};
  m_Grid.GetBoundingRect(&box);
  // The box must cover the picture from 50,40 to 60,50 but may be larger, so the checks are bounds
  // and not exact values.
  EXPECT_LE(box.left, 50);
  EXPECT_LE(box.top, 40);
  EXPECT_GE(box.right, 60);
  EXPECT_GE(box.bottom, 50);
  layer.Draw();
  EXPECT_EQ(Rgb(55, 45), 0xFFFFFFu);
  EXPECT_EQ(Rgb(45, 45), 0u);
}

// A page that goes (a dialog closing, a page file replaced) leaves its area
// to be drawn again.
TEST_F(LayerTest, PageThatGoesMarksItsAreaDirty) {
  // A filled picture stands in for a button page: the name ends in .zbt.
  ZLayerFileCreator old = RegisterLayerFileClass(2, [] { return std::make_unique<ZZcgFile>(); });
  for (bool replace : {false, true}) {
    ZLayer layer;
    layer.LoadPageFile("<16*16:FF0000.zbt");
    layer.SetPos(80, 40);
    m_Grid.Reset();
    if (replace) {
      // The new picture is a single pixel and could not mark an area 16 wide by itself, so
      // reaching 96 = 80 + 16 shows that the old page was marked.
      layer.LoadPageFile("<1*1:00FF00.zbt");
    } else {
      layer.ClearPageFile();
    }
    RECT box{};
    m_Grid.GetBoundingRect(&box);
    EXPECT_LE(box.left, 80) << replace;
    EXPECT_GE(box.right, 96) << replace;
    EXPECT_GE(box.bottom, 56) << replace;
  }
  // The class table outlives this test, so the earlier creator goes back in; otherwise later tests
  // would get a picture for every .zbt name.
  RegisterLayerFileClass(2, std::move(old));
}

TEST_F(LayerTest, HiddenPageIsNotDrawnAndShowPageBringsItBack) {
  ZLayer layer;
  layer.LoadReadyFile("<:FF0000:>");
  layer.CommitReadyFile();
  layer.HidePage();
  EXPECT_FALSE(layer.IsPageVisible());
  // With everything dirty, a black pixel can only mean that the page is hidden, not that its area
  // was left out of the redraw.
  m_Grid.SetAllDirty();
  layer.Draw();
  EXPECT_EQ(Rgb(5, 5), 0u);
  m_Grid.Reset();
  layer.ShowPage();
  RECT box{};
  m_Grid.GetBoundingRect(&box);
  EXPECT_GT(box.right, 0);
  layer.Draw();
  EXPECT_EQ(Rgb(5, 5), 0xFF0000u);
}

TEST_F(LayerTest, ImageFileSizes) {
  WriteZga("chara.zga", 6, 3, std::vector<uint32_t>(18, 0x80FFFFFF));
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {{"chara.zga", 6, 3}, {"<", kWidth, kHeight}, {"<32*24:FF0000", 32, 24}, {"<16:00FF00", 16, kHeight}, {"", 1, 1}};
  // A size left out after the < is taken from the screen: "<16:00FF00" is 16 wide and as high as
  // the screen. Each case has its own cells, so the count of 1 belongs to that load alone.
  for (const Case& c : cases) {
    ZCellControl cells;
    ZZcgFile file;
    file.SetCellControl(&cells);
    file.Load(c.name);
    int w = -1, h = -1;
    file.GetImageSize(&w, &h);
    EXPECT_EQ(w, c.w) << c.name;
    EXPECT_EQ(h, c.h) << c.name;
    EXPECT_EQ(cells.GetDrawCount(), 1) << c.name;
  }
}

// "<:0:>" is what a loaded save starts from: it must cover the old picture.
TEST_F(LayerTest, BlackFillIsOpaque) {
  // The target starts white, so a black fill drawn as transparent would leave white pixels behind.
  m_Target.Clear(0x00FFFFFF, nullptr);
  ZLayer layer;
  layer.LoadReadyFile("<:0:>");
  layer.CommitReadyFile();
  m_Grid.SetAllDirty();
  layer.Draw();
  for (int x : {0, kWidth / 2, kWidth - 1}) EXPECT_EQ(Rgb(x, kHeight - 1), 0u);
}

}  // namespace
