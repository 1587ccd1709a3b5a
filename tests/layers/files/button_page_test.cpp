// A button page opened through the layer manager: the dialog transition,
// the wait, a click, the page closed and the choice stored.
#include <gtest/gtest.h>

#include "layers/cell_testing.h"
#include "layers/layer_base.h"
#include "script/engine_state.h"
#include "testing/fake_frame_input.h"

namespace {

// Runs a button page through the layer manager one frame at a time, from opening to the stored
// choice. The fixture hands its input and engine state to the engine as plain pointers and takes
// them back before its members die. Frame updates the layers first and then moves the input on, so
// a state set by the test is seen by the next update.
class ButtonPage : public cell_testing::Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    zvn::SetFrameInput(&m_Input);
    zvn::SetEngineState(&m_State);
    m_Base.SetHost(&m_Host);
    m_Base.CreateWorkPlanes();
  }
  void TearDown() override {
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
    Screen::TearDown();
  }
  void Frame() {
    m_Base.Update();
    m_Input.NextFrame();
  }

  ZLayerHost m_Host;
  zvn::testing::FakeFrameInput m_Input;
  ZEngineState m_State;
  ZLayerBase m_Base;
};

TEST_F(ButtonPage, AClickEndsTheDialogInputAndStoresTheChoice) {
  WriteLines("menu.zbt",
             "$CGF=\"<8*8:00FF00:255\",\"<8*8:0000FF:255\"\n#ALL=0,0\n#ALL=1,1\n#BFC=5,6\n#BPS=5,0,0,6,20,0\n"
             "#BAB=5,8,8,6,8,8\n#BNP=5,0,0,1,1,6,0,0,1,1");
  // A red layer lies under the page, so red at the end shows that the page is gone.
  static_cast<ZLayer*>(m_Base.GetLayer(0))->LoadReadyFile("<:FF0000:>");
  m_Base.StartScreenTrans();
  Frame();
  m_Base.SetDialogTrans(46, 128);
  m_Base.OpenButtonPage("menu.zbt", 0, 0, {});
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
  // The count bounds the waiting loops, so a state that never arrives fails the test instead of
  // hanging it.
  int frames = 0;
  while (m_Base.GetState() != ZLayerBase::kStateDialogInput && frames++ < 10) Frame();
  ASSERT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  EXPECT_EQ(Rgb(21, 1), 0x00FF00u);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);

  // Button 6 sits at 20, 0, so this point is on it and its picture changes from the green cell to
  // the blue one.
  m_Input.Move(22, 2);
  Frame();
  EXPECT_EQ(Rgb(21, 1), 0x0000FFu);  // focused
  // Cleared so that a 6 can come only from the click.
  m_State.LastSelect = -1;
  m_Input.left = true;
  frames = 0;
  while (m_Base.GetState() == ZLayerBase::kStateDialogInput && frames++ < 10) Frame();
  EXPECT_EQ(m_State.LastSelect, 6);
  while (m_Base.GetState() != ZLayerBase::kStateIdle && frames++ < 20) Frame();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateIdle);
  EXPECT_EQ(m_Base.FindTopLayerByType(2), -1);
  EXPECT_EQ(Rgb(21, 1), 0xFF0000u);
}

}  // namespace
