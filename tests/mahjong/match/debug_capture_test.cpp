// The bench's capture: its name from the clock, later captures of the same
// minute beside the first, the file decoding to the plane within the
// quality's error, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/jpeg_decoder.h"
#include "mahjong/match/debug_capture.h"
#include "platform/sj.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace {

std::tm At(int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return t;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A screen of smooth gradients with a few hard edges, as a rules screen
// has: text-like bars on a soft background.
void Paint(CDIBPlane& screen) {
  screen.Create(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool bar = (y / 20) % 4 == 1 && (x / 40) % 3 == 0;
      const std::uint32_t r = bar ? 250 : static_cast<std::uint32_t>(x * 200 / 799);
      const std::uint32_t g = bar ? 250 : static_cast<std::uint32_t>(y * 200 / 599);
      const std::uint32_t b = bar ? 30 : 120;
      screen.GetPixels()[y * 800 + x] = r << 16 | g << 8 | b;
    }
}

TEST(DebugCapture, FileNames) {
  EXPECT_EQ(ZMJDebugCapture::FileName(At(3, 7, 9, 5), 1), "CAP0307-0905.jpg");
  EXPECT_EQ(ZMJDebugCapture::FileName(At(3, 7, 9, 5), 2), "CAP0307-0905-2.jpg");
  EXPECT_EQ(ZMJDebugCapture::FileName(At(12, 31, 23, 59), 10), "CAP1231-2359-10.jpg");
  EXPECT_EQ(ZMJDebugCapture::FileName(At(1, 1, 0, 0), 1), "CAP0101-0000.jpg");
}

TEST(DebugCapture, WritesBesideEarlierCapturesAndDecodesToThePlane) {
  zvn::testing::TempFolder folder;
  const std::string dir = folder.Path().string() + "/";
  CDIBPlane screen;
  Paint(screen);
  ZMJDebugCapture capture;
  capture.SetClock([] { return At(3, 7, 9, 5); });
  capture.Begin(&screen);
  capture.CopyBand(&screen);
  const CDIBPlane& plane = capture.Plane();
  // The top is the screen, the band from y 600 its rows 60 on, clipped.
  EXPECT_EQ(plane.GetPixel(400, 300), screen.GetPixel(400, 300));
  EXPECT_EQ(plane.GetPixel(400, 600), screen.GetPixel(400, 60));
  EXPECT_EQ(plane.GetPixel(799, 849), screen.GetPixel(799, 309));

  EXPECT_EQ(capture.Write(dir), dir + "CAP0307-0905.jpg");
  const std::vector<std::uint8_t> first = ReadBytes(dir + "CAP0307-0905.jpg");
  EXPECT_EQ(capture.Write(dir), dir + "CAP0307-0905-2.jpg");
  EXPECT_EQ(capture.Write(dir), dir + "CAP0307-0905-3.jpg");
  // The first is still the first.
  EXPECT_EQ(ReadBytes(dir + "CAP0307-0905.jpg"), first);

  zvn::PixelImage image;
  ASSERT_TRUE(zvn::DecodeJpeg(first.data(), first.size(), &image));
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 850);
  int worst = 0;
  double sum = 0, squares = 0, worstLuma = 0;
  const auto luma = [](std::uint32_t p) {
    return 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
  };
  for (int y = 0; y < 850; ++y)
    for (int x = 0; x < 800; ++x) {
      const std::uint32_t a = image.pixels[static_cast<std::size_t>(y * 800 + x)], b = plane.GetPixel(x, y);
      worstLuma = std::max(worstLuma, std::abs(luma(a) - luma(b)));
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
        sum += d;
        squares += d * d;
      }
    }
  const double n = 800.0 * 850 * 3, mean = sum / n, psnr = 10 * std::log10(255.0 * 255.0 / (squares / n));
  std::printf("capture error against the plane: mean %.3f, largest %d (of 255), largest in brightness %.1f, PSNR %.1f dB\n",
              mean, worst, worstLuma, psnr);
  // Quality 95 with the usual halved colour resolution: a small mean and
  // brightness error; the largest channel errors sit on the hard colour
  // edges of the bars, where the colour is shared by 2 x 2 pixels.
  EXPECT_LT(mean, 1.5);
  EXPECT_LT(worstLuma, 24.0);
  EXPECT_GT(psnr, 30.0);
}

TEST(DebugCapture, AFolderThatCannotBeWrittenGivesOneErrorLineAndNoFile) {
  zvn::testing::TempFolder folder;
  // Paths no one can write into, root included: below a plain file, a
  // missing folder, and no data folder at all.
  std::ofstream(folder.Path() / "plain") << "x";
  CDIBPlane screen;
  Paint(screen);
  ZMJDebugCapture capture;
  capture.SetClock([] { return At(3, 7, 9, 5); });
  capture.Begin(&screen);
  for (const std::string& dir : {(folder.Path() / "plain").string() + "/", (folder.Path() / "missing").string() + "/",
                                 std::string()}) {
    zvn::testing::ReportCapture report;
    EXPECT_EQ(capture.Write(dir), "");
    ASSERT_EQ(report.lines.size(), 1u) << dir;
    EXPECT_NE(report.lines[0].find(dir + "CAP0307-0905.jpg" + "が書き込めません."_sj), std::string::npos)
        << report.lines[0];
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A capture starts no program: a converter lying in the folder and on the
// search path is never run.
TEST(DebugCapture, StartsNoProgram) {
  zvn::testing::TempFolder folder;
  const std::filesystem::path marker = folder.Path() / "ran";
  for (const char* name : {"cjpeg.exe", "cjpeg"}) {
    const std::filesystem::path tool = folder.Path() / name;
    std::ofstream(tool) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  }
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  ::setenv("PATH", (folder.Path().string() + ":" + saved).c_str(), 1);
  ZMJDebugCapture capture;
  capture.Begin(nullptr);
  EXPECT_FALSE(capture.Write(folder.Path().string() + "/").empty());
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
