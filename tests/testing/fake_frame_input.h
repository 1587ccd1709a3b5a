// The frame's input as a test sets it: pushes, the direction and the
// pointer of this frame. NextFrame clears the pushes; SetMousePos moves
// both the live and the frame's pointer and is recorded, as is every
// glide MoveMouseTo asks for.
#pragma once

#include <utility>
#include <vector>

#include "layers/frame_input.h"

namespace zvn::testing {

class FakeFrameInput : public ZEngineInput {
 public:
  void Update() override {}
  bool IsEscapePress() const override { return false; }
  bool IsLeftPush() const override { return left; }
  bool IsRightPush() const override { return right; }
  bool IsLeftPress() const override { return left; }
  bool IsRightPress() const override { return right; }
  bool IsCurLeftPush() const override { return left; }
  bool IsCurRightPush() const override { return right; }
  bool IsCurMoved() const override { return moved; }
  bool IsSkipPress() const override { return skip; }
  int GetCurDirPush() const override { return dir; }
  int GetWheelStep() const override { return wheel; }
  int GetFunctionKeyPush() const override { return 0; }
  int GetShiftFunctionKey() const override { return 0; }
  void GetMousePos(int& px, int& py) override {
    px = x;
    py = y;
  }
  void GetCurMousePos(int& px, int& py) const override {
    px = x;
    py = y;
  }
  void SetMousePos(int px, int py) override {
    x = px;
    y = py;
    cursorMoves.emplace_back(px, py);
  }
  int MoveMouseTo(int px, int py, int, int) override {
    glides.emplace_back(px, py);
    return 0;
  }
  bool IsMouseMoving() const override { return false; }
  void HideCursor() override {}
  void UnhideCursor() override {}

  // The pointer moved onto x, y this frame.
  void Move(int px, int py) {
    x = px;
    y = py;
    moved = true;
  }
  void NextFrame() {
    left = right = moved = skip = false;
    dir = wheel = 0;
  }

  bool left = false;
  bool right = false;
  bool moved = false;
  int dir = 0;
  int wheel = 0;
  bool skip = false;
  int x = 0;
  int y = 0;
  std::vector<std::pair<int, int>> cursorMoves;
  // Where MoveMouseTo was asked to glide.
  std::vector<std::pair<int, int>> glides;
};

}  // namespace zvn::testing
