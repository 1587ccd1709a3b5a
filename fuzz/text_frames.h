// The input of the text-file fuzz targets: the bytes up to the first NUL
// are the definition file, the bytes after it (less the frame input) the
// text; the last 32 bytes of a longer input are 16 frames of input, two
// bytes a frame (pushes, skip key, wheel, pointer). The frames run as the
// layer runs them, the file and then its cells, and then the file runs on
// without input for a bounded number of frames.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/quiet_logger.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"
#include "script/engine_state.h"
#include "tests/testing/fake_frame_input.h"
#include "text/back_log.h"
#include "text/text_services.h"

struct TextFuzzInput {
  std::string definition;
  std::string text;
  const std::uint8_t* events = nullptr;
  std::size_t eventSize = 0;
};

inline TextFuzzInput SplitTextFuzzInput(const std::uint8_t* data, std::size_t size) {
  TextFuzzInput in;
  in.eventSize = size > 64 ? 32 : 0;
  const std::size_t body = size - in.eventSize;
  in.events = data + body;
  const auto* begin = reinterpret_cast<const char*>(data);
  const char* nul = size ? static_cast<const char*>(std::memchr(begin, 0, body)) : nullptr;
  const std::size_t cut = nul ? static_cast<std::size_t>(nul - begin) : body;
  in.definition.assign(begin, cut);
  if (nul) in.text.assign(begin + cut + 1, body - cut - 1);
  return in;
}

// The rig every target shares: quiet reporting, a fixed-width measurer, a
// fresh back log, the frame time and the engine state.
class TextFuzzRig {
 public:
  TextFuzzRig() {
    SetReportStderr(false);
    static QuietLogger logger;
    SetErrorLogger(&logger);
    zvn::SetFrameTime(20);
    zvn::SetTextMeasurer(&m_Measurer);
    zvn::SetTextBackLog(&m_BackLog);
    zvn::SetEngineState(&m_State);
    zvn::SetFrameInput(&m_Input);
  }
  ~TextFuzzRig() {
    if (!m_Name.empty()) UnregisterMemoryView(m_Name);
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
    zvn::SetTextBackLog(nullptr);
    zvn::SetTextMeasurer(nullptr);
  }
  TextFuzzRig(const TextFuzzRig&) = delete;
  TextFuzzRig& operator=(const TextFuzzRig&) = delete;

  // The definition, as a file in memory, loaded by the file into cells.
  void Load(ZCellControl& cells, ZLayerFile& file, const TextFuzzInput& in) {
    m_Name = RegisterMemoryView(in.definition.data(), static_cast<std::uint32_t>(in.definition.size()));
    file.SetCellControl(&cells);
    file.Load(m_Name);
  }

  // `step` runs after the file's and the cells' update of every frame.
  template <class Step>
  void Run(ZCellControl& cells, ZLayerFile& file, const TextFuzzInput& in, Step step) {
    for (std::size_t i = 0; i + 1 < in.eventSize; i += 2) {
      const std::uint8_t a = in.events[i], b = in.events[i + 1];
      m_Input.left = a & 1;
      m_Input.right = a & 2;
      m_Input.skip = a & 4;
      m_Input.wheel = (a & 8) ? ((a & 16) ? 1 : -1) : 0;
      if (a & 32) m_Input.Move(b * 5 % 700 - 50, b * 13 % 560 - 40);
      Frame(cells, file, step);
    }
    for (int i = 0; i < 300 && file.IsWaiting(); ++i) {
      m_Input.left = i % 7 == 6;
      Frame(cells, file, step);
    }
  }

 private:
  template <class Step>
  void Frame(ZCellControl& cells, ZLayerFile& file, Step step) {
    file.Update();
    cells.Update();
    step();
    m_Input.NextFrame();
  }

  zvn::ZFixedWidthMeasurer m_Measurer;
  ZBackLog m_BackLog;
  ZEngineState m_State;
  zvn::testing::FakeFrameInput m_Input;
  std::string m_Name;
};

// A small drawing target and its dirty grid, set for every cell control
// while it lives.
class FuzzScreen {
 public:
  FuzzScreen() {
    m_Target.CreateFilled(160, 120, 0);
    m_Grid.Init(160, 120);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
  }
  ~FuzzScreen() {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
  }
  FuzzScreen(const FuzzScreen&) = delete;
  FuzzScreen& operator=(const FuzzScreen&) = delete;
  // Everything dirty, then the control drawn.
  void Draw(ZCellControl& cells) {
    m_Grid.SetAllDirty();
    cells.Draw();
  }

 private:
  CDIBPlane m_Target;
  ZDirtyRectGrid m_Grid;
};
