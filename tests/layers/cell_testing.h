// A small screen for cell-control tests: the drawing target, the dirty
// grid, a scratch folder as the game folder, and a record of every error
// line and logged message.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "testing/report_capture.h"
#include "testing/zga_writer.h"

namespace cell_testing {

using Capture = zvn::testing::ReportCapture;

// The screen is 120 x 80 so that a test sees whole dirty tiles.
class Screen : public ::testing::Test {
 protected:
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 80;

  void SetUp() override {
    zvn::SetScreenSize(kWidth, kHeight);
    m_Grid.Init(kWidth, kHeight);
    m_Target.CreateFilled(kWidth, kHeight, 0);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_OldBase = GetBaseFolder();
    m_Dir = std::filesystem::temp_directory_path() /
            ("zvn_cells_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Dir);
    SetBaseFolder(m_Dir.string() + "/");
  }
  void TearDown() override {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    zvn::SetScreenSize(640, 480);
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Dir);
  }

  void WriteZga(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) {
    zvn::testing::WriteZga(m_Dir / name, w, h, pixels);
  }

  // A definition file below the game folder: the lines, separated by LF
  // here, end in CR LF as game files do.
  void WriteLines(const std::string& name, const std::string& lines) {
    std::filesystem::create_directories((m_Dir / name).parent_path());
    std::string text;
    for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(m_Dir / name, std::ios::binary) << text << "\r\n";
  }

  // Everything dirty, then the control drawn.
  void DrawAll(ZCellControl& cells) {
    m_Grid.Reset();
    m_Grid.SetAllDirty();
    cells.Draw();
  }

  uint32_t At(int x, int y) const { return m_Target.GetPixel(x, y); }
  uint32_t Rgb(int x, int y) const { return m_Target.GetPixel(x, y) & 0xFFFFFF; }

  Capture m_Capture;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  std::filesystem::path m_Dir;
  std::string m_OldBase;
};

}  // namespace cell_testing
