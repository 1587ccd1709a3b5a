// The effects, geometric blits and loading as operations of the planes
// themselves: through the plane interface, the software plane and its
// implementation they give the same results and pixels as the functions
// they are built on, a missing source plane draws nothing, and the screen
// passes them on to its back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effects_testing.h"
#include "graphics/dib_plane.h"
#include "graphics/plane_effects.h"
#include "graphics/plane_geometry.h"
#include "graphics/plane_hsl.h"
#include "graphics/screen.h"
#include "graphics/zga.h"
#include "picture_fixtures.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/window.h"
#include "testing/fake_display_backend.h"

namespace zvn {
namespace {

using picture_fixtures::Bytes;
using testing::AllPixels;
using testing::MakePlane;

// The shared rectangles and quads are laid out for this size: kInner ends at column 19 and row 15,
// and kQuad reaches (20, 16). On a smaller plane they would be cut at the edges and test something
// else.
constexpr int kW = 23;
constexpr int kH = 17;
constexpr uint32_t kKey = 0x00FF00FF;

// Random pixels, some of them the bare key colour so that keyed and
// key-driven operations have something to skip.
std::unique_ptr<CDIBPlane> Picture(uint32_t seed) {
  // The seed alone decides the pixels, so two calls with one seed give twin planes. The tests rely
  // on this to run the same operation twice from an equal start.
  std::mt19937 rng(seed);
  auto p = MakePlane(kW, kH, [&rng](int, int) {
    const uint32_t v = static_cast<uint32_t>(rng());
    // About one pixel in five becomes the key with a zero top byte. The others keep all 32 random
    // bits, so their alpha bytes vary too.
    return v % 5 == 0 ? kKey : v;
  });
  // The key belongs to the plane and not to its pixels, so planting key-coloured pixels is not
  // enough.
  p->SetColorKeyRGB(kKey);
  return p;
}

// Leaves a margin on each side (3 columns left, 4 right, 2 rows above and below), so a member that
// dropped the rectangle and worked on the whole plane would differ from the function.
const RECT kInner{3, 2, 19, 15};

// One operation in two forms. Both callables of a row must pass identical arguments, because the
// test compares their results and knows nothing about the right pixels.
struct EffectCase {
  const char* name;
  std::function<int(CDIBPlane&, const RECT*)> member;
  std::function<int(CDIBPlaneImpl&, const RECT*)> free;
};

// This checks agreement only: a mistake inside an effect function shows up equally on both sides
// and passes here. What it catches is a member that forwards the wrong argument, rectangle or
// result.
TEST(PlaneMembers, EffectsGiveTheSamePixelsAsTheFunctions) {
  // The rows enter at three levels: Mosaic, Negative and AdjustHSL through a CPlaneBase reference,
  // the alpha and fade operations through CDIBPlane, and AddColor, SubColor and Blur through
  // Impl().
  const EffectCase cases[] = {
      {"Mosaic", [](CDIBPlane& p, const RECT* r) { return static_cast<CPlaneBase&>(p).Mosaic(4, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return Mosaic(p, 4, r); }},
      {"Mosaic of cell size 0", [](CDIBPlane& p, const RECT* r) { return static_cast<CPlaneBase&>(p).Mosaic(0, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return Mosaic(p, 0, r); }},
      {"Negative", [](CDIBPlane& p, const RECT* r) { return static_cast<CPlaneBase&>(p).Negative(r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return Negative(p, r); }},
      {"AdjustHSL colorize",
       [](CDIBPlane& p, const RECT* r) { return static_cast<CPlaneBase&>(p).AdjustHSL(1, 700, 200, 30, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return AdjustHSL(p, 1, 700, 200, 30, r); }},
      {"AdjustHSL shift",
       [](CDIBPlane& p, const RECT* r) { return static_cast<CPlaneBase&>(p).AdjustHSL(0, 300, 80, -40, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return AdjustHSL(p, 0, 300, 80, -40, r); }},
      {"FadeAlpha", [](CDIBPlane& p, const RECT* r) { return p.FadeAlpha(100, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return FadeAlpha(p, 100, r); }},
      {"FadeColor", [](CDIBPlane& p, const RECT* r) { return p.FadeColor(77, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return FadeColor(p, 77, r); }},
      {"InvertAlpha", [](CDIBPlane& p, const RECT* r) { return p.InvertAlpha(r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return InvertAlpha(p, r); }},
      {"SetAlpha", [](CDIBPlane& p, const RECT* r) { return p.SetAlpha(0x5A, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return SetAlpha(p, 0x5A, r); }},
      {"AlphaFromColorKey", [](CDIBPlane& p, const RECT* r) { return p.AlphaFromColorKey(r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return AlphaFromColorKey(p, r); }},
      {"AddColor", [](CDIBPlane& p, const RECT* r) { return p.Impl().AddColor(0x40A0F0, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return AddColor(p, 0x40A0F0, r); }},
      {"SubColor", [](CDIBPlane& p, const RECT* r) { return p.Impl().SubColor(0x40A0F0, r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return SubColor(p, 0x40A0F0, r); }},
      {"Blur", [](CDIBPlane& p, const RECT* r) { return p.Impl().Blur(r); },
       [](CDIBPlaneImpl& p, const RECT* r) { return Blur(p, r); }},
  };
  const RECT tiny{5, 5, 7, 9};       // too small to blur
  const RECT outside{30, 0, 40, 5};  // nothing of it on the plane
  // The null entry stands for the whole plane.
  const RECT* rects[] = {nullptr, &kInner, &tiny, &outside};
  for (const EffectCase& c : cases) {
    for (const RECT* rect : rects) {
      // The left edges 3, 5 and 30 differ, so the number is enough to tell which rectangle failed.
      SCOPED_TRACE(std::string(c.name) + (rect ? " on a rectangle " + std::to_string(rect->left) : " whole"));
      // Fresh planes for each rectangle keep the outcome of one run from becoming the input of the
      // next.
      auto viaMember = Picture(7);
      auto viaFunction = Picture(7);
      EXPECT_EQ(c.member(*viaMember, rect), c.free(viaFunction->Impl(), rect));
      EXPECT_EQ(AllPixels(*viaMember), AllPixels(*viaFunction));
      // The alpha flag is stored beside the pixels, so comparing pixels alone would miss a member
      // that leaves it in another state.
      EXPECT_EQ(viaMember->HasAlpha(), viaFunction->HasAlpha());
    }
  }
}

// The member takes its source by pointer and the function by reference, so only the member can be
// handed a null source. nullSourceResult is what it must then return: 1 for AlphaRampFrom and
// CopyWithAlphaRate, 0 for the geometric blits.
struct SourceCase {
  const char* name;
  std::function<int(CDIBPlane&, const CDIBPlane*)> member;
  std::function<int(CDIBPlaneImpl&, const CDIBPlaneImpl&)> free;
  int nullSourceResult;
};

// The corners run upper left, upper right, lower left, lower right, not around the outline.
// Swapping the last two would cross the quad over itself.
const POINT kQuad[4] = {{4, 1}, {20, 3}, {2, 14}, {18, 16}};

DisplacementMap Ripple() {
  DisplacementMap map;
  for (int y = 0; y < kH; ++y) {
    map.rows.emplace_back();
    // Each offset lies between -1 and 1, since x and y are not negative. At x = 2, y = 3 it is (5
    // % 3 - 1, 6 % 3 - 1) = (1, -1). The map is indexed by row first, with one entry for each
    // pixel of a kW x kH plane.
    for (int x = 0; x < kW; ++x) map.rows.back().push_back(POINT{(x + y) % 3 - 1, (x * y) % 3 - 1});
  }
  return map;
}

TEST(PlaneMembers, SourceOperationsGiveTheSamePixelsAsTheFunctions) {
  const DisplacementMap map = Ripple();
  const RECT srcRect{2, 1, 21, 16};
  // Lambdas that use map or srcRect capture them by reference, so both locals must be declared
  // before the table and outlive it. kQuad and kInner are namespace constants and need no capture.
  const SourceCase cases[] = {
      {"AlphaRampFrom", [](CDIBPlane& p, const CDIBPlane* s) { return p.AlphaRampFrom(s, 40, 200, 10, 250, &kInner); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return AlphaRampFrom(p, s, 40, 200, 10, 250, &kInner); }, 1},
      {"CopyWithAlphaRate", [](CDIBPlane& p, const CDIBPlane* s) { return p.CopyWithAlphaRate(s, 90, nullptr); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return CopyWithAlphaRate(p, s, 90, nullptr); }, 1},
      {"BltQuad", [](CDIBPlane& p, const CDIBPlane* s) { return p.Impl().BltQuad(s, kQuad, kQuad, nullptr, 0); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return BltQuad(p, s, kQuad, kQuad, nullptr, 0); }, 0},
      {"BltQuadFast",
       [](CDIBPlane& p, const CDIBPlane* s) { return p.Impl().BltQuadFast(s, kQuad, kQuad, &kInner, 1); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return BltQuadFast(p, s, kQuad, kQuad, &kInner, 1); }, 0},
      {"BltQuadFromRect",
       [&](CDIBPlane& p, const CDIBPlane* s) { return p.Impl().BltQuadFromRect(s, &srcRect, kQuad, nullptr); },
       [&](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return BltQuadFromRect(p, s, &srcRect, kQuad, nullptr); }, 0},
      {"BltRectFromQuad",
       [](CDIBPlane& p, const CDIBPlane* s) { return p.Impl().BltRectFromQuad(s, kQuad, &kInner, nullptr); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return BltRectFromQuad(p, s, kQuad, &kInner, nullptr); }, 0},
      {"BltQuadFastFromRect",
       [](CDIBPlane& p, const CDIBPlane* s) { return p.Impl().BltQuadFastFromRect(s, nullptr, kQuad, &kInner); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return BltQuadFastFromRect(p, s, nullptr, kQuad, &kInner); },
       0},
      {"BltRectFastFromQuad",
       [](CDIBPlane& p, const CDIBPlane* s) { return p.Impl().BltRectFastFromQuad(s, kQuad, nullptr, nullptr); },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) { return BltRectFastFromQuad(p, s, kQuad, nullptr, nullptr); },
       0},
      {"BltRotateZoom",
       [&](CDIBPlane& p, const CDIBPlane* s) {
         return p.Impl().BltRotateZoom(s, &srcRect, 3, 2, 45, 50000, 4, nullptr);
       },
       [&](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) {
         return BltRotateZoom(p, s, &srcRect, 3, 2, 45, 50000, 4, nullptr);
       },
       0},
      {"BltRotateZoomFast",
       [](CDIBPlane& p, const CDIBPlane* s) {
         return p.Impl().BltRotateZoomFast(s, nullptr, -2, 5, -100, 90000, 1, &kInner);
       },
       [](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) {
         return BltRotateZoomFast(p, s, nullptr, -2, 5, -100, 90000, 1, &kInner);
       },
       0},
      {"BltDisplace",
       [&](CDIBPlane& p, const CDIBPlane* s) {
         // Each call gets its own copy of the constant kInner, so whatever happens to the clip in
         // one call cannot reach the other.
         RECT clip = kInner;
         return p.Impl().BltDisplace(s, map, 1, 1, nullptr, &clip);
       },
       [&](CDIBPlaneImpl& p, const CDIBPlaneImpl& s) {
         RECT clip = kInner;
         return BltDisplace(p, s, map, 1, 1, nullptr, &clip);
       },
       0},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The source has another seed than the two destinations. With equal pictures a plain copy
    // could leave the destination as it was and trip the check for a change below.
    auto source = Picture(11);
    auto viaMember = Picture(12);
    auto viaFunction = Picture(12);
    const std::vector<uint32_t> original = AllPixels(*viaMember);
    EXPECT_EQ(c.member(*viaMember, source.get()), c.free(viaFunction->Impl(), source->Impl()));
    EXPECT_EQ(AllPixels(*viaMember), AllPixels(*viaFunction));
    // Without this check the case would also pass if the member and the function both drew
    // nothing.
    EXPECT_NE(AllPixels(*viaMember), original);

    // Taken after the successful blit, so the null-source call is measured against the plane as it
    // stands now and not against the first picture.
    const std::vector<uint32_t> before = AllPixels(*viaMember);
    EXPECT_EQ(c.member(*viaMember, nullptr), c.nullSourceResult);
    EXPECT_EQ(AllPixels(*viaMember), before);
  }
}

TEST(PlaneMembers, KeyedDisplacementDrawsNothing) {
  auto source = Picture(3);
  auto plane = Picture(4);
  const std::vector<uint32_t> before = AllPixels(*plane);
  // The clip spans the whole plane, so it is not the clipping that leaves the pixels unchanged.
  RECT clip{0, 0, kW, kH};
  EXPECT_EQ(plane->Impl().BltDisplaceKey(source.get(), Ripple(), 0, 0, nullptr, &clip), 0);
  EXPECT_EQ(AllPixels(*plane), before);
}

// Files in a scratch folder that is the base folder while the test runs.
class PlaneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base folder is shared by the whole process. It has to be read before it is replaced, or
    // TearDown would have nothing to put back for later tests.
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.Path(""));
  }
  void TearDown() override { SetBaseFolder(m_OldBase); }

  // The test framework builds a new fixture for each test, so files written by one test are not
  // seen by the next. The folder object outlives TearDown, which has by then switched the base
  // folder back.
  picture_fixtures::TempDir m_Dir;
  std::string m_OldBase;
};

// Writes each pixel lowest byte first, whatever the byte order of the machine: 0x40102030 becomes
// 30 20 10 40.
Bytes PixelBytes(const std::vector<uint32_t>& pixels) {
  Bytes b;
  for (uint32_t p : pixels) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(p >> (8 * i)));
  }
  return b;
}

TEST_F(PlaneLoad, LoadThroughThePlaneInterfaceIsTheFileLoader) {
  const std::vector<uint32_t> zga = {0x00123456, 0x80FFFFFF, 0xFF000000, 0x40102030};
  const std::vector<uint32_t> bmp = {0xFF00FF, 0x102030, 0xFFFFFF, 0x000001, 0xFF00FF, 0x808080};
  // Four pixels of four bytes make the 16 passed as the size. The file name is in mixed case with
  // a capital extension and must still load as a ZGA picture.
  m_Dir.Write("Stored.ZGA", picture_fixtures::MakeZga(2, 2, 0, 16, PixelBytes(zga)));
  m_Dir.Write("packed.zga",
              picture_fixtures::MakeZga(2, 2, 1, 16, picture_fixtures::LzssPack(PixelBytes(zga))));
  m_Dir.Write("wide.bmp", picture_fixtures::MakeBmp24(3, 2, bmp));
  // A width of zero makes a file that exists but cannot become a plane. Its result 2 keeps it
  // apart from the 1 of a missing file.
  m_Dir.Write("flat.zga", picture_fixtures::MakeZga(0, 2, 0, 0, {}));
  struct Case {
    const char* file;
    int result;
    std::vector<uint32_t> pixels;
    bool alpha;
  };
  const Case cases[] = {
      {"Stored.ZGA", 0, zga, true},
      {"packed.zga", 0, zga, true},
      {"wide.bmp", 0, bmp, false},
      {"flat.zga", 2, {}, false},
      {"missing.bmp", 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CDIBPlane plane;
    CPlaneBase& face = plane;
    // Whatever the plane held before is given up.
    ASSERT_EQ(plane.CreateFilled(5, 5, 0xFFABCDEF), 0);
    EXPECT_EQ(face.Load(c.file, false), c.result);
    CDIBPlane reference;
    EXPECT_EQ(LoadPlaneFile(reference.Impl(), c.file, false), c.result);
    // A failed load leaves no plane at all: the 5 x 5 fill from above must be gone, not kept.
    EXPECT_EQ(face.IsLoaded(), c.result == 0);
    EXPECT_EQ(face.HasAlpha(), c.alpha);
    // The failing rows have an empty pixel list, so the pixels[0] below would read past its end.
    if (c.result != 0) continue;
    EXPECT_EQ(AllPixels(plane), c.pixels);
    EXPECT_EQ(AllPixels(plane), AllPixels(reference));
    // Loading takes the first pixel as the colour key, without its alpha byte: 0x123456 for the
    // ZGA files and 0xFF00FF for the bitmap.
    EXPECT_EQ(plane.GetColorKey(), c.pixels[0] & 0xFFFFFF);
  }
}

TEST_F(PlaneLoad, DualLoadIsRefusedAndKeepsThePlane) {
  m_Dir.Write("a.bmp", picture_fixtures::MakeBmp24(1, 1, {0x336699}));
  CDIBPlane plane;
  CPlaneBase& face = plane;
  ASSERT_EQ(face.Load("a.bmp", false), 0);
  // The file exists and has just loaded, so the 1 comes from the dual form itself. Unlike a failed
  // Load, it leaves the earlier picture in place.
  EXPECT_EQ(face.LoadDual("a.bmp", "a.bmp", false), 1);
  EXPECT_TRUE(face.IsLoaded());
  EXPECT_EQ(plane.GetPixel(0, 0), 0x336699u);
}

class ScreenPlaneFace : public PlaneLoad {
 protected:
  void SetUp() override {
    PlaneLoad::SetUp();
    SetFullScreenFlag(false);
    // The clock must be in place before SetDisplay, which changes the mode and would otherwise
    // wait in real time.
    SetClock(&m_Clock);
    m_Screen = std::make_unique<CDIBDraw>(std::make_unique<FakeDisplayBackend>());
    m_Screen->SetDisplay(false, 640, 480, 0);
    // A fatal failure in SetUp skips the test body, which dereferences this pointer without
    // checking it.
    ASSERT_NE(m_Screen->GetSecondary(), nullptr);
  }
  void TearDown() override {
    // The screen goes first, while the virtual clock is still installed. The clock is then
    // uninstalled before the member it points to is destroyed.
    m_Screen.reset();
    SetClock(nullptr);
    PlaneLoad::TearDown();
  }

  ZVirtualClock m_Clock;  // mode changes wait for the display
  std::unique_ptr<CDIBDraw> m_Screen;
};

TEST_F(ScreenPlaneFace, EffectsAndLoadingReachTheBackBuffer) {
  CDIBPlane& back = *m_Screen->GetSecondary();
  std::mt19937 rng(5);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) back.Impl().GetRow(y)[x] = static_cast<uint32_t>(rng());
  }
  CDIBPlane expected;
  ASSERT_EQ(expected.CreateUncleared(640, 480), 0);
  // Copies the picture as one block, which relies on rows of 640 pixels following each other
  // without padding.
  std::copy(back.GetPixels(), back.GetPixels() + 640 * 480, expected.GetPixels());

  CPlaneBase& face = *m_Screen;
  const RECT box{100, 50, 300, 200};
  // The three effects build on each other's output, so they must run in the same order on both
  // planes. One comparison at the end then covers them all.
  EXPECT_EQ(face.Mosaic(8, &box), Mosaic(expected.Impl(), 8, &box));
  EXPECT_EQ(face.Negative(nullptr), Negative(expected.Impl(), nullptr));
  EXPECT_EQ(face.AdjustHSL(0, 512, -60, 20, &box), AdjustHSL(expected.Impl(), 0, 512, -60, 20, &box));
  EXPECT_EQ(AllPixels(back), AllPixels(expected));

  EXPECT_EQ(face.LoadDual("x.bmp", "y.bmp", false), 1);
  m_Dir.Write("title.bmp", picture_fixtures::MakeBmp24(2, 1, {0x010203, 0x040506}));
  EXPECT_EQ(face.Load("title.bmp", false), 0);
  EXPECT_TRUE(face.IsLoaded());
  // The load replaces the back buffer's size as well as its pixels: two pixels remain of the 640 x
  // 480. The reference taken at the start still names the same plane object.
  EXPECT_EQ(AllPixels(back), (std::vector<uint32_t>{0x010203, 0x040506}));
}

TEST(ScreenWithoutBackBuffer, HasNothingToActOn) {
  // SetDisplay is not called, so there is no back buffer. The -1 differs from the 1 and 2 that a
  // plane's own Load returns on failure.
  CDIBDraw screen(nullptr);
  CPlaneBase& face = screen;
  EXPECT_EQ(face.Mosaic(4, nullptr), -1);
  EXPECT_EQ(face.Negative(nullptr), -1);
  EXPECT_EQ(face.AdjustHSL(1, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(face.Load("any.bmp", false), -1);
  EXPECT_EQ(face.LoadDual("any.bmp", "other.bmp", false), -1);
}

}  // namespace
}  // namespace zvn
