// The program itself, headless: an 800 x 600 game whose scenario loads a
// text window over a background and shows two text lines; a click from the
// input file passes the first page. The screenshot holds the background,
// the window's frame and the second line's letters, each exactly as the
// renderer draws its record onto the frame colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "text/text_control.h"
#include "text/text_draw.h"
#include "text/zft_file.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr uint32_t kFrame = 0x204060;
constexpr int kFrameX = 200, kFrameY = 400, kFrameW = 400, kFrameH = 150;
constexpr int kAreaX = 220, kAreaY = 415, kAreaW = 360, kAreaH = 120;
constexpr const char* kFormat = "<FONT=0><SIZE=24>";

uint32_t Background(int x, int y) {
  return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

bool InFrame(int x, int y) { return x >= kFrameX && y >= kFrameY && x < kFrameX + kFrameW && y < kFrameY + kFrameH; }

using zvn::testing::BmpPixel;

// One letter's record drawn alone by a cell control onto the frame colour.
struct Letter {
  int x, y, w, h;
  std::vector<uint32_t> pixels;
  uint32_t At(int px, int py) const { return pixels[static_cast<size_t>(py * w + px)] & 0xFFFFFF; }
};

class TextWindowEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  void SetUp() override {
    zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(kW, kH, Background));
    Write("win.ztx", {"$CGF=\"<" + std::to_string(kFrameW) + "*" + std::to_string(kFrameH) + ":204060:255\"",
                      "#ALL=0,0", "#TFC=0,1",
                      "#TXA=" + std::to_string(kAreaX) + "," + std::to_string(kAreaY) + "," +
                          std::to_string(kAreaW) + "," + std::to_string(kAreaH),
                      std::string("$TDF=\"") + kFormat + "\"",
                      "#TBP=0,0," + std::to_string(kFrameX) + "," + std::to_string(kFrameY)});
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800,600"});
    Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LLD 1,\"win.ztx\"", "@LUD ", "あいうえお#"_sj, "かきくけこ#"_sj,
                       "@CWT 100000"});
  }
  std::vector<uint8_t> Run(int frames, const std::vector<std::string>& input) {
    const std::string shot = (folder.Path() / "shot.bmp").string();
    const std::string events = (folder.Path() / "input.txt").string();
    {
      std::ofstream out(events);
      for (const std::string& line : input) out << line << "\n";
    }
    std::vector<std::string> args{       "--headless", std::to_string(frames), "--input", events,
                                  "--screenshot", shot,         ProgramPath()};
    SetClock(nullptr);
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return zvn::testing::ReadBytes(shot);
  }
  // The letters of a page laid out as the window lays it out, each drawn
  // alone by a cell control onto the frame colour.
  static std::vector<Letter> Expected(const std::string& text) {
    ZZftFile fonts("");
    ZTextDraw renderer(&fonts);
    ZTextDrawInfo::SetRenderer(&renderer);
    zvn::SetScreenSize(kW, kH);
    TextControl control;
    control.AddTextArea(kAreaX, kAreaY, kAreaW, kAreaH, false);
    control.SetDefaultFormat(kFormat);
    control.SetText(text, 0, false);
    std::vector<Letter> out;
    for (const ZTextItem& item : control.Items()) {
      if (item.m_Kind != ZTextItem::kLetter) continue;
      Letter l;
      l.x = kAreaX + item.m_Draw.m_X;
      l.y = kAreaY + item.m_Draw.m_Y;
      ZCellControl cells;
      cells.CellAdd(1, 0);
      cells.CellCreateText(0, item.m_Draw);
      cells.CellGetSize(0, &l.w, &l.h);
      cells.DrawAdd(1, 0);
      cells.DrawSetCellPos(0, 0, 0, 0);
      CDIBPlane plane;
      plane.CreateFilled(l.w, l.h, kFrame);
      ZDirtyRectGrid grid;
      grid.Init(l.w, l.h);
      grid.SetAllDirty();
      zvn::SetDirtyGrid(&grid);
      zvn::SetDrawTarget(&plane);
      cells.Draw();
      for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x) l.pixels.push_back(plane.GetPixel(x, y));
      zvn::SetDrawTarget(nullptr);
      zvn::SetDirtyGrid(nullptr);
      out.push_back(std::move(l));
    }
    ZTextDrawInfo::SetRenderer(nullptr);
    zvn::SetScreenSize(640, 480);
    return out;
  }
  // Pixels that differ from the background, the frame and the letters.
  static int Wrong(const std::vector<uint8_t>& bmp, const std::vector<Letter>& letters) {
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint32_t want = InFrame(x, y) ? kFrame : Background(x, y);
        for (const Letter& l : letters)
          if (x >= l.x && y >= l.y && x < l.x + l.w && y < l.y + l.h)
            want = l.At(x - l.x, y - l.y);
        wrong += BmpPixel(bmp, x, y) != want;
      }
    return wrong;
  }
};

TEST_F(TextWindowEndToEnd, TheFirstPageWaitsAndAClickShowsTheNext) {
  const std::vector<Letter> first = Expected("あいうえお#"_sj);
  const std::vector<Letter> second = Expected("かきくけこ#"_sj);
  ASSERT_EQ(first.size(), 5u);
  ASSERT_EQ(second.size(), 5u);
  // Letters that draw nothing would make the comparison empty.
  int inked = 0;
  for (int y = 0; y < second[0].h; ++y)
    for (int x = 0; x < second[0].w; ++x) inked += second[0].At(x, y) != kFrame;
  EXPECT_GT(inked, 20);

  const std::vector<uint8_t> waiting = Run(120, {});
  ASSERT_EQ(waiting.size(), 54u + kW * kH * 3);
  EXPECT_EQ(Wrong(waiting, first), 0);

  const std::vector<uint8_t> next = Run(120, {"60 left"});
  ASSERT_EQ(next.size(), 54u + kW * kH * 3);
  EXPECT_EQ(Wrong(next, second), 0);
}

// The renderer's pixels of one known string at 24 pixels, level 1, on
// Debian 12's FreeType and IPA fonts.
TEST_F(TextWindowEndToEnd, AKnownStringHasAFixedChecksum) {
  uint64_t hash = 1469598103934665603ull;
  for (const Letter& l : Expected("かきくけこ#"_sj)) {
    for (int v : {l.x, l.y, l.w, l.h}) hash = (hash ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    for (int y = 0; y < l.h; ++y)
      for (int x = 0; x < l.w; ++x) hash = (hash ^ l.At(x, y)) * 1099511628211ull;
  }
  EXPECT_EQ(hash, 17397046586630814163ull);
}

}  // namespace
