// A scenario puts pictures on the screen through the real layer manager:
// an opaque BMP background on layer 0, a ZGA sprite with transparent,
// opaque and half-transparent pixels on layer 5, shown with a cross-fade,
// run headless on a virtual clock; the last frame is written as a BMP.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/engine_services.h"
#include "engine/program_main.h"
#include "engine/serialize.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "graphics/screen.h"
#include "layers/layer_base.h"
#include "platform/file_writer.h"
#include "platform/os/clock.h"
#include "testing/zga_writer.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kSpriteX = 100;
constexpr int kSpriteY = 60;

uint32_t Background(int x, int y) {
  return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
}

// 3 x 2: transparent, opaque red, half green; opaque blue below.
const std::vector<uint32_t> kSprite = {0x00FFFFFF, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};

using zvn::testing::BmpPixel;

class LayersEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  LayersEndToEnd() { SetClock(&m_Clock); }
  ~LayersEndToEnd() override { SetClock(nullptr); }

  ZVirtualClock m_Clock;
};

TEST_F(LayersEndToEnd, CrossFadedPicturesReachTheLastFrame) {
  const std::vector<uint8_t> bg = zvn::EncodeBitmap24(kW, kH, Background);
  zvn::testing::WriteBytes(Program() / "bg.bmp", bg);
  zvn::testing::WriteZga(Program() / "sprite.zga", 3, 2, kSprite);
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LLP 5," + std::to_string(kSpriteX) + "," + std::to_string(kSpriteY) +
                         ",\"sprite.zga\"",
                     "@LUT 46,64", "@LUD ", "@CWT 100000"});
  const std::string shot = (folder.Path() / "last.bmp").string();
  {
    ZEngineServiceFactory factory(false);
    ZGameApp app(factory, probe, launcher);
    app.LoadConfiguration(ProgramPath());
    CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
    screen.SetDisplay(false, kW, kH, 0);
    app.FrameRate().SetFPS(50);
    app.Start(&screen);
    app.CreateGameHost();
    ZLayerBase* layers = static_cast<ZLayerBase*>(app.Layers());
    // The update starts in the first frame and the fade takes four more.
    RunFrameLoop(app, [] { return true; }, [] {}, 3);
    EXPECT_EQ(layers->GetState(), ZLayerBase::kStateTransition);
    RunFrameLoop(app, [] { return true; }, [] {}, 5);
    EXPECT_EQ(layers->GetState(), ZLayerBase::kStateIdle);
    const ZPixelView view = screen.GetPresentPixels();
    ASSERT_NE(view.pixels, nullptr);
    const std::vector<uint8_t> bmp =
        zvn::EncodeBitmap24(view.width, view.height, [&](int x, int y) { return view.pixels[y * view.pitch + x]; });
    ASSERT_EQ(zvn::WriteFileReplacing(shot, bmp.data(), bmp.size()), 0);
    // The one-frame requests end with the layer manager's frame.
    app.RequestRewind();
    app.RequestNextMessage();
    RunFrameLoop(app, [] { return true; }, [] {}, 1);
    EXPECT_FALSE(app.Config().m_RewindRequest);
    EXPECT_FALSE(app.Config().m_NextMessageRequest);
    app.DestroyGameHost();
    app.Shutdown();
  }

  const std::vector<uint8_t> bmp = zvn::testing::ReadBytes(shot);
  ASSERT_EQ(bmp.size(), bg.size());
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int sx = x - kSpriteX, sy = y - kSpriteY;
      const bool onSprite = sx >= 0 && sx < 3 && sy >= 0 && sy < 2;
      if (onSprite && sx == 2 && sy == 0) continue;  // the half pixel, below
      uint32_t want = Background(x, y);
      if (onSprite && (kSprite[static_cast<size_t>(sy * 3 + sx)] >> 24) == 0xFF) {
        want = kSprite[static_cast<size_t>(sy * 3 + sx)] & 0xFFFFFF;
      }
      if (BmpPixel(bmp, x, y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Half of green over the background, each byte within one step of rounding.
  const uint32_t under = Background(kSpriteX + 2, kSpriteY);
  const uint32_t got = BmpPixel(bmp, kSpriteX + 2, kSpriteY);
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>(under >> shift & 0xFF);
    const int s = shift == 8 ? 0xFF : 0;
    const int want = (s * 128 + d * 127) / 255;
    EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), want, 1) << shift;
  }
}

// The program itself, headless: the picture a scenario loads into layer 0
// and shows is the BMP it writes, byte for byte.
TEST_F(LayersEndToEnd, HeadlessProgramWritesTheShownBackground) {
  const std::vector<uint8_t> bg = zvn::EncodeBitmap24(kW, kH, Background);
  zvn::testing::WriteBytes(Program() / "bg.bmp", bg);
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 100000"});
  const std::string shot = (folder.Path() / "shot.bmp").string();
  std::vector<std::string> args{"--headless", "200", "--screenshot", shot, ProgramPath()};
  SetClock(nullptr);
  ASSERT_EQ(zvn::testing::RunZvn(args), 0);
  EXPECT_EQ(zvn::testing::ReadBytes(shot), bg);
}

// A save slot of the running program carries the layer groups: a load
// brings the transition settings back, and a slot whose layer group is
// damaged is refused with the layers unchanged.
TEST_F(LayersEndToEnd, SaveSlotsCarryTheLayerGroups) {
  zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(kW, kH, Background));
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 100000"});
  ZEngineServiceFactory factory(false);
  ZGameApp app(factory, probe, launcher);
  app.LoadConfiguration(ProgramPath());
  CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
  screen.SetDisplay(false, kW, kH, 0);
  app.Start(&screen);
  app.CreateGameHost();
  auto* layers = static_cast<ZLayerBase*>(app.Layers());
  RunFrameLoop(app, [] { return true; }, [] {}, 3);
  layers->SetScreenTrans(46, 32);
  layers->SetDialogTrans(72, 16);
  app.TakeSnapshot();
  ASSERT_TRUE(app.Archive().SaveSlot(5));
  layers->SetScreenTrans(0, 255);
  layers->SetDialogTrans(0, 255);

  ASSERT_TRUE(app.Archive().LoadSlot(5));
  EXPECT_EQ(layers->GetScreenTransMode(), 46);
  EXPECT_EQ(layers->GetScreenTransStep(), 32);
  EXPECT_EQ(layers->GetDialogTransMode(), 72);
  EXPECT_EQ(layers->GetDialogTransStep(), 16);
  RunFrameLoop(app, [] { return true; }, [] {}, 40);
  EXPECT_EQ(layers->GetState(), ZLayerBase::kStateIdle);

  // The layer group's name made unknown: the load is refused.
  const std::string slot = app.Archive().SaveSlotFileName(5);
  std::vector<uint8_t> bytes = zvn::testing::ReadBytes(slot);
  const std::string tag = "LYR";
  auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  ASSERT_NE(at, bytes.end());
  *at = 'X';
  zvn::testing::WriteBytes(slot, bytes);
  layers->SetScreenTrans(0, 255);
  EXPECT_FALSE(app.Archive().LoadSlot(5));
  EXPECT_EQ(layers->GetScreenTransMode(), 0);
  EXPECT_EQ(layers->GetState(), ZLayerBase::kStateIdle);
  app.DestroyGameHost();
  app.Shutdown();
}

// The layer groups in the engine's own save format: the lists are written
// as the serializer's int lists are, and a load takes every word back.
TEST(LayerSaveGroups, MatchTheEngineFormatAndLoadCleanly) {
  ZLayerBase layers;
  layers.m_SystemHideLayer = {4, 2, 9};
  layers.SetScreenTrans(46, 32);
  layers.SetDialogTrans(72, 16);
  ZSerialize saved;
  layers.Store(saved);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(saved.Encode(bytes));

  ZSerialize expected;
  expected.SetMode(true);
  std::vector<int> hide{4, 2, 9}, none;
  int values[] = {46, 32, 72, 16};
  expected.Start("LYR");
  expected.Set(&hide, "m_SystemHideLayer");
  for (int& v : values) expected.Set(v, "mode or step");
  expected.End();
  int zero = 0;
  std::uint32_t zeroWord = 0;
  std::string empty;
  expected.Start("FLT");
  expected.Set(zero, "m_InfoSize");
  expected.Set(zeroWord, "m_InfoReady_size");
  for (int i = 0; i < 3; ++i) expected.Set(&none, "list");
  expected.End();
  expected.Start("PAN");
  expected.Set(empty, "m_InterCG");
  expected.Set(&none, "m_OffsetTime");
  expected.End();
  std::vector<uint8_t> want;
  ASSERT_TRUE(expected.Encode(want));
  EXPECT_EQ(bytes, want);

  ZSerialize load;
  ASSERT_TRUE(load.Decode(bytes.data(), bytes.size(), 0));
  ZLayerBase restored;
  restored.Restore(load);
  EXPECT_EQ(load.GetFaults(), 0);
  EXPECT_EQ(restored.m_SystemHideLayer, (std::vector<int>{4, 2, 9}));
  EXPECT_EQ(restored.GetDialogTransMode(), 72);
  EXPECT_EQ(restored.GetDialogTransStep(), 16);
}

}  // namespace
