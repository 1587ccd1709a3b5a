// The trail layer file: trails of a head and fading copies, the commands
// the copies replay step frames apart, and the rebuilding of a trail.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "layers/cell_testing.h"
#include "layers/files/zmb_file.h"
#include "platform/sj.h"

namespace {

// Plays commands on trails of a ZZmbFile and checks when and how their copies repeat them on the
// ZCellControl. A command acts on the trail's head at once and is kept in its history; the file's
// Update replays it on copy i after i times the trail's step in frames. Frame therefore runs the
// file's Update and then the control's, and the delays are counted in calls to it. Handle numbers
// shift when a trail is rebuilt, so the tests ask the trail for its handles and use the draw key,
// which holds the trail's number, to see whose they are.
class ZmbFile : public cell_testing::Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    WriteZga("cells.zga", 8, 1, std::vector<uint32_t>(8, 0xFF808080));
    // Animations 1 to 4 show their cell for a long time.
    std::string lines = "$CGF=\"cells.zga\"\n#UNT=0,0,8,1";
    for (int n = 1; n <= 4; ++n) lines += "\n:" + std::to_string(n) + "\n@ADR " + std::to_string(n) + ",0,0\n@CWT 100000";
    WriteLines("trail.zmb", lines);
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType("trail.zmb"), "trail.zmb");
    m_File.reset(dynamic_cast<ZZmbFile*>(file.release()));
    ASSERT_NE(m_File, nullptr);
    m_File->SetCellControl(&m_Cells);
    m_File->Load("trail.zmb");
  }
  // One frame: the file's replay, then the control's step.
  void Frame() {
    m_File->Update();
    m_Cells.Update();
  }
  const ZZmbFile::Trail& TrailOf(int n) const { return m_File->Trails()[static_cast<size_t>(n)]; }

  ZCellControl m_Cells;
  std::unique_ptr<ZZmbFile> m_File;
};

TEST_F(ZmbFile, ReservedTrailsFadeAndFollowFourAndEightFramesBehind) {
  EXPECT_EQ(m_Cells.GetCellCount(), 8);
  EXPECT_EQ(m_Cells.GetDrawCount(), 0);
  m_File->DrawReserve(3);
  ASSERT_EQ(m_File->Trails().size(), 3u);
  EXPECT_EQ(m_Cells.GetDrawCount(), 9);
  for (int t = 0; t < 3; ++t) {
    // Each copy has 25 percent of the alpha before it, rounded down: 255 gives 63, and 63 gives
    // 15.
    EXPECT_EQ(TrailOf(t).m_Alpha, (std::vector<int>{255, 63, 15}));
    EXPECT_EQ(TrailOf(t).m_Step, 4);
    EXPECT_FALSE(TrailOf(t).m_Order);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_Cells.DrawGetInfo(TrailOf(t).Handle(i))->m_Key, t);
  }
  // Order false: the head is the trail's last handle, drawn above its copies.
  const int head = TrailOf(1).Handle(0);
  // Trail 1 owns handles 3 to 5. With the head last, copy 1 is handle 4 and copy 2 is handle 3.
  EXPECT_EQ(head, 5);
  EXPECT_EQ(TrailOf(1).Handle(2), 3);

  m_File->AnimPlay(1, 2);
  m_File->AnimSetPos(1, 10, 20);
  EXPECT_EQ(m_Cells.AnimGetNumber(head), 2);
  std::vector<int> copy1, copy2;
  // The commands are given before frame 1, so with a step of 4 the copies take them in frames 5
  // and 9.
  for (int f = 1; f <= 12; ++f) {
    Frame();
    if (f == 5) {
      EXPECT_EQ(m_Cells.DrawGetInfo(4)->m_X, 10);
      // Moved by hand: the command must not come back.
      m_Cells.AnimSetPos(4, 1, 1);
    }
    copy1.push_back(m_Cells.AnimGetNumber(4));
    copy2.push_back(m_Cells.AnimGetNumber(3));
  }
  EXPECT_EQ(copy1, (std::vector<int>{-1, -1, -1, -1, 2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(copy2, (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, 2, 2, 2, 2}));
  // The hand-made position has survived seven more frames, so a command reaches a copy once and is
  // not applied again.
  EXPECT_EQ(m_Cells.DrawGetInfo(4)->m_X, 1);
  EXPECT_EQ(m_Cells.DrawGetInfo(3)->m_X, 10);
  EXPECT_EQ(m_Cells.DrawGetInfo(3)->m_Y, 20);
  EXPECT_EQ(m_Cells.DrawGetInfo(4)->m_Alpha, 63);
  EXPECT_EQ(m_Cells.DrawGetInfo(3)->m_Alpha, 15);
  EXPECT_FALSE(m_Cells.DrawGetInfo(head)->m_AlphaOn);
  // Once the last copy has replayed a command, no entry of it is kept.
  EXPECT_TRUE(TrailOf(1).m_History.empty());
  // The other trails got nothing.
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
  EXPECT_EQ(m_Cells.AnimGetNumber(8), -1);
}

TEST_F(ZmbFile, EveryCommandKindIsReplayedOnTheCopy) {
  // One copy at 50 percent and no delay, which makes a step of 1. Order true puts the head first,
  // so handle 0 is the head and handle 1 its copy.
  m_File->TrailSet(0, 1, 50, 0, true);
  auto state = [this](int h) {
    const ZDrawInfo& d = *m_Cells.DrawGetInfo(h);
    return std::make_tuple(m_Cells.AnimGetNumber(h), m_Cells.AnimIsPlaying(h), d.m_X, d.m_Y,
                           d.m_Size ? d.m_Size->cx : -1, d.m_Size ? d.m_Size->cy : -1);
  };
  // A command of frame F reaches the copy in the replay of frame F + 1.
  m_File->AnimPlay(0, 1);
  Frame();
  Frame();
  ASSERT_EQ(state(0), state(1));
  // The order matters: each command has to change what the ones before it left behind, as a size
  // must be set before it can be reset and an animation suspended before it can start again.
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"AnimSetPos", [&] { m_File->AnimSetPos(0, 7, 8); }},
      {"DrawSetSize", [&] { m_File->DrawSetSize(0, 3, 4); }},
      {"DrawResetSize", [&] { m_File->DrawResetSize(0); }},
      {"AnimSuspend", [&] { m_File->AnimSuspend(0); }},
      {"AnimStart", [&] { m_File->AnimStart(0); }},
      {"AnimStop", [&] { m_File->AnimStop(0); }},
      {"AnimSet", [&] { m_File->AnimSet(0, 2); }},
      {"AnimRequest", [&] { m_File->AnimRequest(0, 3); }},
      {"AnimPlay", [&] { m_File->AnimPlay(0, 4); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    command();
    // Only the control steps here, not the file, so the head already shows the command and the
    // copy does not. Without this difference the equality after the two frames would prove
    // nothing.
    m_Cells.Update();
    EXPECT_NE(state(0), state(1));
    Frame();
    Frame();
    EXPECT_EQ(state(0), state(1));
    EXPECT_EQ(m_File->AnimIsPlaying(0), m_Cells.AnimIsPlaying(0));
  }
  EXPECT_EQ(m_Cells.DrawGetInfo(1)->m_Alpha, 127);
}

TEST_F(ZmbFile, ARebuiltTrailDropsItsHandlesAndHistoryAndTheOthersKeepTheirs) {
  m_File->DrawReserve(3);
  m_File->AnimPlay(0, 1);
  m_File->TrailSet(0, 1, 100, 0, true);
  // Nine handles less the three of the old trail plus two new ones. The new ones go to the end, so
  // the head is 6, and the handles of trails 1 and 2 move down by three.
  EXPECT_EQ(m_Cells.GetDrawCount(), 8);
  EXPECT_TRUE(TrailOf(0).m_History.empty());
  EXPECT_EQ(TrailOf(0).m_Frame, 0);
  EXPECT_EQ(TrailOf(0).m_Head, 6);
  EXPECT_EQ(m_Cells.AnimGetNumber(6), -1);
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < TrailOf(t).m_Count; ++i) EXPECT_EQ(m_Cells.DrawGetInfo(TrailOf(t).Handle(i))->m_Key, t);
  }
  // Trail 2 still drives its own handles.
  m_File->AnimPlay(2, 3);
  EXPECT_EQ(m_Cells.AnimGetNumber(TrailOf(2).Handle(0)), 3);
  EXPECT_EQ(m_Cells.DrawGetInfo(TrailOf(2).Handle(0))->m_Key, 2);
  // The step is 4, so the first copy of trail 2 follows in the fifth frame.
  for (int f = 0; f < 5; ++f) Frame();
  EXPECT_EQ(m_Cells.AnimGetNumber(TrailOf(2).Handle(1)), 3);
  EXPECT_EQ(m_Cells.DrawGetInfo(TrailOf(2).Handle(1))->m_Key, 2);
  EXPECT_TRUE(m_Capture.lines.empty());
}

TEST_F(ZmbFile, BadTrailsAreIgnoredAndNegativeCopiesOrDelaysCountAsNone) {
  // A trail number that does not exist yet is passed over without a message; a negative one is
  // reported.
  m_File->AnimPlay(4, 1);
  EXPECT_FALSE(m_File->AnimIsPlaying(4));
  EXPECT_EQ(m_Cells.GetDrawCount(), 0);
  EXPECT_TRUE(m_Capture.lines.empty());
  m_File->AnimSetPos(-1, 0, 0);
  EXPECT_TRUE(m_Capture.Has("不適切なアニメ・ハンドルが指定されています."_sj));
  m_Capture.lines.clear();
  m_File->TrailSet(ZCellControl::kMaxDrawHandle + 1, 1, 50, 0, true);
  EXPECT_TRUE(m_Capture.Has("描画ハンドル番号が大きすぎます."_sj));
  EXPECT_TRUE(m_File->Trails().empty());

  m_File->TrailSet(1, -3, 50, -2, true);
  EXPECT_EQ(TrailOf(1).m_Count, 1);
  EXPECT_EQ(TrailOf(1).m_Step, 1);
  // Setting trail 1 first makes room for trail 0 as well, which has no handles and so a head of
  // -1. Trail 1's head is therefore handle 0.
  EXPECT_EQ(TrailOf(0).m_Head, -1);
  m_File->AnimPlay(1, 2);
  Frame();
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 2);
  // A long delay and a large alpha percentage need no room of their own.
  m_File->TrailSet(2, 2, 1000000000, 2000000000, true);
  // 255 times 1000000000 / 100 is 2550000000, more than an int holds, so the alpha stops at the
  // largest int.
  EXPECT_EQ(TrailOf(2).m_Alpha[1], 2147483647);
  m_File->AnimSetPos(2, 1, 1);
  Frame();
  // The history grows with the commands waiting, not with the frames of the delay.
  EXPECT_EQ(TrailOf(2).m_History.size(), 1u);
}

}  // namespace
