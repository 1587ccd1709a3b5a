// Graphic fonts made by the tests: BMP masks of known values and zft
// definitions in a scratch game folder, loaded into a font manager with a
// renderer over it.
//
// "mask.zft" (kind 0, fallback 0), cells of masks.bmp by their blue bytes:
//   あ cell 0, 2 x 2: 255 0 / 0 128           advance -1
//   い cell 1, 8 x 8: 4 * (y * 8 + x) + 3       advance -1
//   う cell 2, 20 x 20: all 255                 advance -1
//   A  cell 0                                   advance 500
//   B  cell 9 (the font has no cell 9)
//   D  cell 0                                   advance -1
//   C  beyond #FTG and #FTP                     (no cell)
// "pict.zft" (kind 1, fallback 1), solid cells of pict.bmp:
//   本 cell 0, 28 x 28, 0x112233; ほ cell 1, 14 x 7, 0x445566;
//   ん cell 2, 14 x 7, 0x778899; の cell 1.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/dib_plane.h"
#include "layers/draw_context.h"
#include "platform/file_path.h"
#include "platform/sj.h"
#include "testing/report_capture.h"
#include "text/text_draw.h"
#include "text/zft_file.h"

namespace zft_testing {

inline uint32_t MaskOne(int x, int y) { return static_cast<uint32_t>(4 * (y * 8 + x) + 3); }

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    m_OldBase = GetBaseFolder();
    m_Dir = std::filesystem::temp_directory_path() /
            ("zvn_zft_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Dir);
    SetBaseFolder(m_Dir.string() + "/");
    WriteMasks();
    WriteLines("mask.zft", std::string("$CGF=\"masks.bmp\"\n#RNG=0,0,0,0,2,2\n#RNG=1,0,4,0,12,8\n") +
                               "#RNG=2,0,12,0,32,20\n#FTT=0\n#FSF=0\n$FTL=\"" + "あ"_sj + "\",\"" + "い"_sj +
                               "\",\"" + "う"_sj + "\",\"A\",\"B\",\"D\",\"C\"\n#FTG=0,1,2,0,9,0\n" +
                               "#FTP=-1,-1,-1,500,-1,-1\n");
    WriteLines("pict.zft", std::string("$CGF=\"pict.bmp\"\n#RNG=0,0,0,0,28,28\n#RNG=1,0,28,0,42,7\n") +
                               "#RNG=2,0,42,0,56,7\n#FTT=1\n#FSF=1\n$FTL=\"" + "本"_sj + "\",\"" + "ほ"_sj +
                               "\",\"" + "ん"_sj + "\",\"" + "の"_sj + "\"\n#FTG=0,1,2,1\n");
  }
  void TearDown() override {
    ZTextDrawInfo::SetRenderer(nullptr);
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Dir);
  }

  // Game files end their lines with CR LF.
  void WriteLines(const std::string& name, const std::string& lines) {
    std::string text;
    for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(m_Dir / name, std::ios::binary) << text;
  }
  void WriteMasks() {
    CDIBPlane masks;
    masks.CreateFilled(32, 20, 0);
    masks.Impl().GetRow(0)[0] = 255;
    masks.Impl().GetRow(1)[1] = 128;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) masks.Impl().GetRow(y)[4 + x] = MaskOne(x, y);
    RECT full{12, 0, 32, 20};
    masks.Clear(255, &full);
    masks.SaveBitmap((m_Dir / "masks.bmp").string(), nullptr);
    CDIBPlane pict;
    pict.CreateFilled(56, 28, 0);
    RECT a{0, 0, 28, 28}, b{28, 0, 42, 7}, c{42, 0, 56, 7};
    pict.Clear(0x112233, &a);
    pict.Clear(0x445566, &b);
    pict.Clear(0x778899, &c);
    pict.SaveBitmap((m_Dir / "pict.bmp").string(), nullptr);
  }
  // Loads mask.zft as font 2 and pict.zft as font 3.
  void LoadBoth() {
    m_Zft.AddLoad("mask.zft");
    m_Zft.AddLoad("pict.zft");
    ASSERT_EQ(m_Zft.GetGraphicFontCount(), 2);
  }
  static ZTextDrawInfo Letter(const std::string& text, int font, int size) {
    ZTextDrawInfo r;
    r.m_Text = text;
    r.m_Font = font;
    r.m_Size = size;
    return r;
  }
  std::pair<int, int> Measure(const ZTextDrawInfo& r) {
    int w = -1, h = -1;
    m_Draw.Measure(r, &w, &h);
    return {w, h};
  }
  // A fresh plane of the measured size, cleared to 0, with the record drawn.
  std::unique_ptr<CDIBPlane> Render(const ZTextDrawInfo& r) {
    auto [w, h] = Measure(r);
    auto plane = std::make_unique<CDIBPlane>();
    plane->CreateFilled(std::max(w, 1), std::max(h, 1), 0);
    m_Draw.Draw(r, *plane);
    return plane;
  }

  zvn::testing::ReportCapture m_Capture;
  std::filesystem::path m_Dir;
  std::string m_OldBase;
  std::string m_TextFont = "ＭＳ ゴシック"_sj;
  ZZftFile m_Zft{m_TextFont};
  ZTextDraw m_Draw{&m_Zft};
};

}  // namespace zft_testing
