// Filters and pans through the engine: the program run headless writes the
// zoomed, waved and panned pictures; the save groups in the engine's own
// format, a slot saved before filters and pans ran, and damaged groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "engine/serialize.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/screen.h"
#include "layers/layer_base.h"
#include "platform/cosine_table.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

uint32_t Background(int x, int y) {
  return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}
uint32_t PanPicture(int x, int y) {
  return static_cast<uint32_t>((x * 3 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | ((x + 2 * y) & 0xFF));
}

using zvn::testing::BmpPixel;

class FiltersEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  FiltersEndToEnd() {
    m_Background = zvn::EncodeBitmap24(kW, kH, Background);
    zvn::testing::WriteBytes(Program() / "bg.bmp", m_Background);
  }

  // The program headless for frames; the BMP it writes.
  std::vector<uint8_t> Run(const std::vector<std::string>& scenario, int frames) {
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600"});
    Write("main.zsn", scenario);
    const std::string shot = (folder.Path() / "shot.bmp").string();
    std::vector<std::string> args{"--headless", std::to_string(frames), "--screenshot", shot, ProgramPath()};
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return zvn::testing::ReadBytes(shot);
  }
  static int Wrong(const std::vector<uint8_t>& bmp, const std::function<uint32_t(int, int)>& want) {
    if (bmp.size() != 54 + static_cast<size_t>(kW) * kH * 3) return -1;
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (BmpPixel(bmp, x, y) != want(x, y)) ++wrong;
    return wrong;
  }
  // The rectangle of a picture stretched to the screen by the plane's blit.
  static std::function<uint32_t(int, int)> Stretched(int w, int h, uint32_t (*picture)(int, int), RECT area) {
    auto source = std::make_shared<CDIBPlane>();
    source->Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) source->Impl().GetRow(y)[x] = 0xFF000000 | picture(x, y);
    auto want = std::make_shared<CDIBPlane>();
    want->Create(kW, kH);
    const SIZE screen{kW, kH};
    want->BltFast(source.get(), 0, 0, &area, &screen, nullptr);
    return [want](int x, int y) { return want->GetPixel(x, y) & 0xFFFFFF; };
  }

  std::vector<uint8_t> m_Background;
};

TEST_F(FiltersEndToEnd, AZoomAtFullRateShowsItsRectangle) {
  const std::vector<uint8_t> bmp = Run(
      {"@LLD 0,\"bg.bmp\"", "@LUD ", "@LFA 0,1,0,0,0,100,50,500,350", "@LFS ", "@CWT 100000"}, 30);
  EXPECT_EQ(Wrong(bmp, Stretched(kW, kH, Background, {100, 50, 500, 350})), 0);
  EXPECT_EQ(BmpPixel(bmp, 0, 0), Background(100, 50));
}

TEST_F(FiltersEndToEnd, AWaveShiftsTheLines) {
  const std::vector<uint8_t> bmp =
      Run({"@LLD 0,\"bg.bmp\"", "@LUD ", "@LFA 0,2,0,0,0,40,12,10,20,30", "@LFS ", "@CWT 100000"}, 30);
  static const CCosineTable cosine;
  int moved = 0;
  EXPECT_EQ(Wrong(bmp,
                  [&](int x, int y) {
                    // The phase stands still at 0.
                    const int dx = (cosine[512 * y / 40 % 512] * 12) >> 16;
                    if (x == 0 && dx != 0) ++moved;
                    const int sx = x - dx;
                    return sx >= 0 && sx < kW ? Background(sx, y) : 0x0A141Eu;
                  }),
            0);
  EXPECT_GT(moved, kH / 2);
}

// A linear pan of 10 s over a 1600 x 1200 picture: the update runs in the
// first frame before the layers' step, so after 41 frames of 20 ms the pan
// is 820 ms in.
TEST_F(FiltersEndToEnd, ALinearPanShowsItsInterpolatedRectangle) {
  zvn::testing::WriteBytes(Program() / "pan.bmp", zvn::EncodeBitmap24(1600, 1200, PanPicture));
  const std::vector<uint8_t> bmp = Run({"@LLD 0,\"bg.bmp\"", "@LPG \"pan.bmp\"",
                                        "@LPA 1,10000,0,0,800,600,800,600,1600,1200,0", "@LUD ", "@CWT 100000"},
                                       41);
  const int ms = 820, x = 800 * ms / 10000, y = 600 * ms / 10000;
  EXPECT_EQ(Wrong(bmp, Stretched(1600, 1200, PanPicture, {x, y, x + 800, y + 600})), 0);
  EXPECT_EQ(BmpPixel(bmp, 0, 0), PanPicture(x, y));
}

// --- save data ---

class FilterSlots : public zvn::testing::GameFolderTest {
 protected:
  void SetUp() override {
    zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(640, 480, Background));
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
    Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 100000"});
    app = std::make_unique<ZGameApp>(factory, probe, launcher);
    app->LoadConfiguration(ProgramPath());
    screen.SetDisplay(false, 640, 480, 0);
    app->Start(&screen);
    app->CreateGameHost();
    layers = static_cast<ZLayerBase*>(app->Layers());
    RunFrameLoop(*app, [] { return true; }, [] {}, 3);
  }
  void TearDown() override {
    app->DestroyGameHost();
    app->Shutdown();
  }

  // The slot below comes from a program whose sound channels saved
  // nothing; this one does the same, so only the layer groups are compared.
  class SilentSaveFactory : public ZEngineServiceFactory {
   public:
    SilentSaveFactory() : ZEngineServiceFactory(false) {}
    ZSnapshotPart* BgmSnapshot() override { return nullptr; }
    ZSnapshotPart* VoiceSnapshot() override { return nullptr; }
    ZSnapshotPart* SeSnapshot() override { return nullptr; }
  };

  SilentSaveFactory factory;
  CDIBDraw screen{std::make_unique<ZHeadlessDisplay>()};
  std::unique_ptr<ZGameApp> app;
  ZLayerBase* layers = nullptr;
};

// A slot written before filters and pans ran holds FLT with zero counts
// and PAN without end times: it loads as no filters and no pan.
TEST_F(FilterSlots, ASlotFromBeforeFiltersLoads) {
  layers->AddFilter(1, 2, 0, 0, 0, {});
  layers->StartFilters();
  const std::string slot = app->Archive().SaveSlotFileName(0);
  std::filesystem::copy_file(ZVN_TEST_DATA "/layers/old_layers.sav", slot,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(app->Archive().LoadSlot(0));
  EXPECT_EQ(layers->m_SystemHideLayer, (std::vector<int>{3, 7}));
  EXPECT_EQ(layers->GetScreenTransMode(), 46);
  EXPECT_EQ(layers->GetScreenTransStep(), 32);
  EXPECT_EQ(layers->GetDialogTransMode(), 72);
  EXPECT_EQ(layers->GetDialogTransStep(), 16);
  EXPECT_EQ(layers->GetFilters().GetCount(), 0);
  EXPECT_EQ(layers->GetFilters().GetReadyCount(), 0);
  EXPECT_FALSE(layers->GetPanTrack().IsSet());
  RunFrameLoop(*app, [] { return true; }, [] {}, 40);
  EXPECT_EQ(layers->GetState(), ZLayerBase::kStateIdle);
}

// Both sets and a pan go through a slot and come back; a second save of
// the loaded state is the same bytes.
TEST_F(FilterSlots, FiltersAndPansGoThroughASlot) {
  zvn::testing::WriteBytes(Program() / "pan.bmp", zvn::EncodeBitmap24(64, 48, PanPicture));
  layers->AddFilter(4, 2, 5000, 200, 300, {16, 3, 1, 2, 3});
  layers->AddFilter(2, 5, 0, 0, 0, {});
  layers->StartFilters();
  RunFrameLoop(*app, [] { return true; }, [] {}, 2);
  layers->AddFilter(8, 7, 0, 0, 0, {90});
  layers->SetPanImage("pan.bmp");
  layers->AddPanSegment(2, 500, {0, 0, 32, 24}, {32, 24, 64, 48}, 40);
  app->TakeSnapshot();
  ASSERT_TRUE(app->Archive().SaveSlot(0));
  const std::vector<uint8_t> saved = zvn::testing::ReadBytes(app->Archive().SaveSlotFileName(0));
  const ZFilterInfo& wave = layers->GetFilters().GetFilter(1);
  const std::vector<int> want{wave.m_ApplyStage, wave.m_ApplyRate, wave.m_PhaseTimer, wave.m_PhaseRate};
  ASSERT_EQ(wave.m_Mode, 2);
  ASSERT_EQ(wave.m_ApplyStage, 1);
  layers->StartFilters();
  layers->SetPanImage("");

  ASSERT_TRUE(app->Archive().LoadSlot(0));
  const ZLayerFilter& filters = layers->GetFilters();
  ASSERT_EQ(filters.GetCount(), 2);
  EXPECT_EQ(filters.GetReadyCount(), 1);
  EXPECT_EQ(filters.GetLayer(0), 2);
  EXPECT_EQ(filters.GetLayer(1), 4);
  const ZFilterInfo& got = filters.GetFilter(1);
  EXPECT_EQ((std::vector<int>{got.m_ApplyStage, got.m_ApplyRate, got.m_PhaseTimer, got.m_PhaseRate}), want);
  EXPECT_EQ(got.m_Opt, (std::vector<int>{16, 3, 1, 2, 3}));
  EXPECT_TRUE(layers->GetPanTrack().IsSet());
  ASSERT_EQ(layers->GetPanTrack().GetSegments().size(), 1u);
  EXPECT_EQ(layers->GetPanTrack().GetSegments()[0].m_EndPos.right, 64);
  app->TakeSnapshot();
  ASSERT_TRUE(app->Archive().SaveSlot(0));
  EXPECT_EQ(zvn::testing::ReadBytes(app->Archive().SaveSlotFileName(0)), saved);
}

// The layer groups as a block of their own, damaged in the ways a save can
// be: too large counts are refused with the serializer's report and no
// allocation for them; a draw order that names the filters wrongly is
// rebuilt; a filter numbered beyond the table is drawn last.
TEST(FilterGroups, DamagedGroupsAreRefusedOrMended) {
  auto block = [](int infoSize, std::uint32_t readySize, std::vector<int> layerList, std::vector<int> order,
                  int fifGroups) {
    ZSerialize s;
    s.SetMode(true);
    std::vector<int> none;
    s.Start("LYR");
    s.Set(&none, "m_SystemHideLayer");
    int v[] = {0, 255, 0, 255};
    for (int& x : v) s.Set(x, "trans");
    s.End();
    s.Start("FLT");
    s.Set(infoSize, "m_InfoSize");
    s.Set(readySize, "m_InfoReady_size");
    s.Set(&layerList, "m_Layer");
    s.Set(&none, "m_LayerReady");
    s.Set(&order, "m_DrawOrder");
    s.End();
    for (int i = 0; i < fifGroups; ++i) {
      ZFilterInfo f;
      std::vector<int> opt{i};
      f.Set(2, 0, 0, 0, &opt);
      f.m_ApplyStage = 2;
      f.m_ApplyRate = 1024;
      f.Serialize(s, i, true);
    }
    s.Start("PAN");
    std::string image;
    s.Set(image, "m_InterCG");
    s.Set(&none, "m_OffsetTime");
    s.End();
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(s.Encode(bytes));
    ZSerialize load;
    EXPECT_TRUE(load.Decode(bytes.data(), bytes.size(), 0));
    return load;
  };
  {
    ZSerialize s = block(2000000000, 4000000000u, {1, 2}, {0, 1}, 2);
    ZLayerBase scratch;
    scratch.Restore(s);
    EXPECT_GT(s.GetFaults(), 0);
    EXPECT_EQ(scratch.GetFilters().GetCount(), 2);
  }
  {
    ZSerialize s = block(3, 0, {7, 5000, 7}, {2, 2, 0}, 3);
    ZLayerBase scratch;
    scratch.Restore(s);
    EXPECT_EQ(s.GetFaults(), 0);
    const ZLayerFilter& f = scratch.GetFilters();
    ASSERT_EQ(f.GetCount(), 3);
    EXPECT_EQ(f.GetFilter(0).m_Opt, std::vector<int>{0});
    EXPECT_EQ(f.GetFilter(1).m_Opt, std::vector<int>{2});
    EXPECT_EQ(f.GetLayer(2), 5000);
  }
  {
    // A valid order is kept as saved; a short layer list is made up to the set.
    ZSerialize s = block(2, 0, {4}, {1, 0}, 2);
    ZLayerBase scratch;
    scratch.Restore(s);
    EXPECT_EQ(s.GetFaults(), 0);
    const ZLayerFilter& f = scratch.GetFilters();
    ASSERT_EQ(f.GetCount(), 2);
    EXPECT_EQ(f.GetFilter(0).m_Opt, std::vector<int>{1});
    EXPECT_EQ(f.GetLayer(0), 999);
    EXPECT_EQ(f.GetLayer(1), 4);
  }
}

// A slot whose filter groups are damaged is refused and the running game
// keeps its filters.
TEST_F(FilterSlots, ADamagedFilterGroupIsRefused) {
  layers->AddFilter(3, 4, 0, 0, 50, {5, 5});
  layers->StartFilters();
  app->TakeSnapshot();
  ASSERT_TRUE(app->Archive().SaveSlot(0));
  const std::string slot = app->Archive().SaveSlotFileName(0);
  std::vector<uint8_t> bytes = zvn::testing::ReadBytes(slot);
  const std::string tag = "FIF";
  auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  ASSERT_NE(at, bytes.end());
  *at = 'X';
  zvn::testing::WriteBytes(slot, bytes);
  layers->AddFilter(6, 1, 0, 0, 0, {});
  layers->StartFilters();
  EXPECT_FALSE(app->Archive().LoadSlot(0));
  ASSERT_EQ(layers->GetFilters().GetCount(), 1);
  EXPECT_EQ(layers->GetFilters().GetLayer(0), 6);
  EXPECT_EQ(layers->GetState(), ZLayerBase::kStateIdle);
}

}  // namespace
