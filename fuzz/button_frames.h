// The frame input of the button fuzz targets, two bytes a frame: the first
// holds the left and right pushes, a pointer move and a keypad direction,
// the second where the pointer goes. Every frame runs the control's update
// and the file's wait, as the layer manager does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "tests/testing/fake_frame_input.h"

inline void RunButtonFrames(ZCellControl& cells, ZLayerFile& file, const std::uint8_t* events, std::size_t size) {
  zvn::testing::FakeFrameInput input;
  zvn::SetFrameInput(&input);
  file.StartInput();
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t a = events[i], b = events[i + 1];
    input.left = a & 1;
    input.right = a & 2;
    input.dir = (a >> 4) % 10;
    if (a & 4) input.Move(b * 5 % 700 - 50, b * 13 % 560 - 40);
    cells.Update();
    if (!file.IsWaiting() && (a & 8)) file.StartInput();
    input.NextFrame();
  }
  zvn::SetFrameInput(nullptr);
}
