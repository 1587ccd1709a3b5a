/*
 * Assembles a picture from screen copies and saves it as a JPEG under a name built from the clock.
 * Begin creates the plane and has to come before CopyBand and Write. Write looks for an unused
 * name first, then encodes in memory, so a failed encoding never reaches the disk.
 */
#include "mahjong/match/debug_capture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "graphics/jpeg_encoder.h"
#include "platform/file_writer.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// More captures than this in one minute are refused rather than searched.
constexpr int kMaxSameMinute = 99;

}  // namespace

ZMJDebugCapture::ZMJDebugCapture() : m_Clock(LocalNow) {}

void ZMJDebugCapture::SetClock(WallClock clock) { m_Clock = clock ? std::move(clock) : WallClock(LocalNow); }

void ZMJDebugCapture::Begin(const CDIBPlane* screen) {
  m_Plane.Create(kWidth, kHeight);
  if (screen) m_Plane.BltFast(screen, 0, 0, nullptr, nullptr, nullptr);
}

void ZMJDebugCapture::CopyBand(const CDIBPlane* screen) {
  if (!screen || !m_Plane.GetPixels()) return;
  // The band's 500 rows do not fit below y 600: the plane keeps its size
  // and takes the first 250.
  const RECT band{0, 60, kWidth, 60 + std::min(500, kHeight - 600)};
  m_Plane.BltFast(screen, 0, 600, &band, nullptr, nullptr);
}

std::string ZMJDebugCapture::FileName(const std::tm& local, int n) {
  char name[40];
  // tm_mon counts from 0, hence the + 1. March 5 at 14:07 with n = 2 gives CAP0305-1407-2.jpg.
  if (n > 1)
    std::snprintf(name, sizeof name, "CAP%02d%02d-%02d%02d-%d.jpg", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, n);
  else
    std::snprintf(name, sizeof name, "CAP%02d%02d-%02d%02d.jpg", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
  return name;
}

std::string ZMJDebugCapture::Write(const std::string& folder) {
  // The clock is read once, so the names tried all carry the same minute even if it changes during
  // the search.
  const std::tm local = m_Clock();
  std::string path = folder + FileName(local, 1);
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n <= kMaxSameMinute + 1; ++n) path = folder + FileName(local, n);
  std::vector<std::uint8_t> jpeg;
  // The search can also stop with its numbers used up and the path still taken; the second exists
  // check then refuses, so the earlier capture is not replaced.
  const bool encoded = !folder.empty() && !std::filesystem::exists(path, ec) && m_Plane.GetPixels() &&
                       zvn::EncodeJpeg(m_Plane.GetPixels(), kWidth, kHeight, m_Plane.Impl().GetPitch(), kQuality, &jpeg);
  if (!encoded || zvn::WriteFileReplacing(path, jpeg.data(), jpeg.size()) != 0) {
    ReportErrorF("%s%s", path.c_str(), "が書き込めません."_sj);
    return {};
  }
  return path;
}
