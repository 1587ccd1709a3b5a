// The view pan's timeline: segments by mode, the track's end, the image,
// and the save groups.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "layers/layer_pan.h"
#include "cell_testing.h"
#include "layer_fakes.h"

namespace {

// Lets one EXPECT_EQ compare and print all four sides.
std::vector<int> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Each test finds a 4 by 4 image under the name pan.zga; other names serve as images that fail to
// load.
class PanTest : public cell_testing::Screen {
 protected:
  void SetUp() override {
    cell_testing::Screen::SetUp();
    WriteZga("pan.zga", 4, 4, std::vector<uint32_t>(16, 0xFF336699));
  }
};

// Durations add up to end times on one track clock, and a segment owns the time from its start up
// to, but not including, its end. At 1500 ms the second segment is 500 of its 1000 ms in, so left
// is 100 + 200 × 500 / 1000 = 200; at 1999 ms it is 299.8, cut to 299. From 2000 ms on GetRect
// returns false but still fills in the last rectangle.
TEST_F(PanTest, TwoSegmentsMeetAtTheirEndTimes) {
  ZPanTrack track;
  track.SetImage("pan.zga");
  EXPECT_FALSE(track.IsSet());
  track.AddSegment(0, 1000, {0, 0, 10, 10}, {5, 5, 15, 15}, 0);
  EXPECT_TRUE(track.IsSet());
  track.AddSegment(1, 1000, {100, 100, 200, 200}, {300, 100, 400, 200}, 0);
  EXPECT_EQ(track.GetOffsetTimes(), (std::vector<int>{1000, 2000}));
  RECT r{};
  const struct {
    int ms;
    bool running;
    std::vector<int> want;
  } cases[] = {
      {0, true, {0, 0, 10, 10}},
      {999, true, {0, 0, 10, 10}},  // a jump shows its start for its whole time
      {1000, true, {100, 100, 200, 200}},
      {1500, true, {200, 100, 300, 200}},
      {1999, true, {299, 100, 399, 200}},
      {2000, false, {300, 100, 400, 200}},
      {99999, false, {300, 100, 400, 200}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(track.GetRect(r, c.ms), c.running) << c.ms;
    EXPECT_EQ(Sides(r), c.want) << c.ms;
  }
  // A track without segments says nothing.
  ZPanTrack empty;
  // Values no segment would give, so that a write to the rectangle would show.
  r = {1, 2, 3, 4};
  EXPECT_FALSE(empty.GetRect(r, 0));
  EXPECT_EQ(Sides(r), (std::vector<int>{1, 2, 3, 4}));
}

// The result tells whether the mode is known, not whether the segment still runs: a jump past its
// end still gives true. The offset is truncated before it is added to the start. In the linear
// case -7 × 100 / 300 = -2.33 becomes -2, so bottom is 98, where truncating the sum would give 97.
// Accelerated from rest, -150 × 0.1² = -1.5 becomes -1, hence 99.
TEST_F(PanTest, SegmentsByModeTimeAndDamage) {
  const struct {
    const char* name;
    int mode, duration;
    RECT start, end;
    int speed, ms;
    bool known;
    std::vector<int> want;
  } cases[] = {
      {"jump at its end time", 0, 100, {0, 0, 1, 1}, {5, 5, 6, 6}, 0, 100, true, {5, 5, 6, 6}},
      {"jump past its end", 0, 100, {0, 0, 1, 1}, {5, 5, 6, 6}, 0, 500, true, {5, 5, 6, 6}},
      {"linear truncates toward zero", 1, 300, {0, 0, 100, 100}, {10, -7, 110, 93}, 0, 100, true, {3, -2, 103, 98}},
      {"linear, a long pan in 64 bits", 1, 3000000, {0, 0, 0, 0}, {2000000, -2000000, 0, 0}, 0, 2999999, true,
       {1999999, -1999999, 0, 0}},
      {"linear of no time", 1, 0, {0, 0, 1, 1}, {7, 8, 9, 10}, 0, 0, true, {7, 8, 9, 10}},
      {"accelerated of negative time", 2, -50, {0, 0, 1, 1}, {7, 8, 9, 10}, 99, 0, true, {7, 8, 9, 10}},
      {"accelerated from rest, toward zero", 2, 1000, {100, 0, 300, 50}, {-50, 0, 300, 50}, 0, 100, true,
       {99, 0, 300, 50}},
      {"accelerated beyond the int range", 2, 1000, {2000000000, 0, 0, 0}, {2000000100, 0, 0, 0}, 2000000000, 500,
       true, {INT_MAX, 0, 0, 0}},
      {"unknown mode", 5, 100, {0, 0, 1, 1}, {7, 8, 9, 10}, 0, 50, false, {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    ZPanSegment s;
    s.Set(c.mode, c.duration, c.start, c.end, c.speed);
    // Marks the output, so the unknown mode is seen to leave it untouched. In the case beyond the
    // int range the left side would reach about 2,500,000,000 and is held at INT_MAX.
    RECT out{-1, -1, -1, -1};
    EXPECT_EQ(s.Interpolate(out, c.ms), c.known) << c.name;
    EXPECT_EQ(Sides(out), c.want) << c.name;
  }
}

// The start speed is split over the axes in proportion to the path. For the unequal paths the
// top-left corner goes (30, 40), 50 pixels long, so speed 10 gives 10 × 30 / 50 = 6 and 8. The
// other corner goes (60, 80) and is divided by the same 50, giving 12 and 16, so both corners keep
// in step. If the top-left corner rests, the bottom-right corner's own path is the divisor.
TEST_F(PanTest, AcceleratedSegmentsStartAtTheirSpeed) {
  const struct {
    const char* name;
    RECT end;
    int speed;
    std::vector<double> velocity;
  } cases[] = {
      // Paths of 500 and 500 pixels in a second, start speed 500: no acceleration.
      {"both corners at the average speed", {300, 400, 400, 500}, 500, {300, 400, 300, 400}},
      // The bottom-right corner is scaled by the top-left corner's path.
      {"both corners, unequal paths", {30, 40, 160, 180}, 10, {6, 8, 12, 16}},
      {"only the top-left corner", {30, 40, 100, 100}, 10, {6, 8, 0, 0}},
      {"only the bottom-right corner", {0, 0, 130, 140}, 10, {0, 0, 6, 8}},
      {"neither corner", {0, 0, 100, 100}, 10, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ZPanSegment s;
    s.Set(2, 1000, {0, 0, 100, 100}, c.end, c.speed);
    const double* v = s.GetVelocities();
    const double* a = s.GetAccelerations();
    const double delta[4] = {double(c.end.left), double(c.end.top), c.end.right - 100.0, c.end.bottom - 100.0};
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(v[i], c.velocity[i]) << c.name << " " << i;
      // The offset after t seconds is v × t + a × t², with no half. Over one second v + a must
      // equal the whole way, so a is the way less v: 30 - 6 = 24 for the left side of the unequal
      // paths.
      EXPECT_DOUBLE_EQ(a[i], delta[i] - c.velocity[i]) << c.name << " " << i;
    }
    RECT out{};
    s.Interpolate(out, 1000);
    EXPECT_EQ(out.left, c.end.left);
    EXPECT_EQ(out.bottom, c.end.bottom);
  }
  // At the average speed the corner moves evenly.
  ZPanSegment even;
  even.Set(2, 1000, {0, 0, 100, 100}, {300, 400, 400, 500}, 500);
  RECT out{};
  even.Interpolate(out, 250);
  EXPECT_EQ(Sides(out), (std::vector<int>{75, 100, 175, 200}));
  // A start speed of 0 from rest: a quarter of the way at half the time.
  ZPanSegment rest;
  // Over two seconds a is 400 / 2² = 100, so one second in the left side has moved 100.
  rest.Set(2, 2000, {0, 0, 100, 100}, {400, 0, 500, 100}, 0);
  rest.Interpolate(out, 1000);
  EXPECT_EQ(Sides(out), (std::vector<int>{100, 0, 200, 100}));
}

// A track counts as set only with both a loaded image and a segment, in whichever order they come.
// A failed load also drops the previous image's name but keeps the segments, so a later good image
// makes the track usable again; Clear drops both.
TEST_F(PanTest, AFailedImageLeavesTheTrackUnset) {
  ZPanTrack track;
  track.AddSegment(1, 100, {0, 0, 4, 4}, {0, 0, 2, 2}, 0);
  EXPECT_FALSE(track.IsSet());
  track.SetImage("pan.zga");
  EXPECT_TRUE(track.IsSet());
  EXPECT_EQ(track.GetImageName(), "pan.zga");
  track.SetImage("missing.zga");
  EXPECT_FALSE(track.IsSet());
  EXPECT_EQ(track.GetImageName(), "");
  EXPECT_EQ(track.GetSegments().size(), 1u);
  track.SetImage("pan.zga");
  EXPECT_TRUE(track.IsSet());
  track.Clear();
  EXPECT_FALSE(track.IsSet());
  EXPECT_TRUE(track.GetSegments().empty());
  EXPECT_FALSE(track.GetImage().IsLoaded());
}

TEST_F(PanTest, GroupsRoundTrip) {
  ZPanTrack track;
  track.SetImage("pan.zga");
  track.AddSegment(2, 700, {1, 2, 3, 4}, {50, 60, 70, 80}, 33);
  track.AddSegment(0, 300, {5, 6, 7, 8}, {9, 10, 11, 12}, 0);
  RECT before{};
  // 350 ms lies inside the accelerated segment, so the comparison after loading depends on its
  // speeds and not just on its corners.
  track.GetRect(before, 350);

  layer_fakes::MemorySerializer s;
  track.Store(s);
  ASSERT_EQ(s.groups.size(), 3u);
  EXPECT_EQ(s.groups[0].tag, "PAN");
  // Image name, number of segments, then each end time on the track clock: 700 and 700 + 300 =
  // 1000. The variants compare by type as well, so the numbers must have been saved as int.
  EXPECT_EQ(s.groups[0].values,
            (std::vector<layer_fakes::MemorySerializer::Value>{std::string("pan.zga"), 2, 700, 1000}));
  EXPECT_EQ(s.groups[1].tag + std::to_string(s.groups[1].index), "PIF0");
  EXPECT_EQ(s.groups[2].tag + std::to_string(s.groups[2].index), "PIF1");
  // Mode, time, the two rectangles and the start speed make 11 values. Velocities and
  // accelerations are not among them and have to be worked out again on loading.
  EXPECT_EQ(s.groups[1].values.size(), 2u + 4 + 4 + 1);

  ZPanTrack loaded;
  loaded.Restore(s);
  EXPECT_TRUE(loaded.IsSet());
  EXPECT_TRUE(loaded.GetImage().IsLoaded());
  ASSERT_EQ(loaded.GetSegments().size(), 2u);
  const ZPanSegment& a = loaded.GetSegments()[0];
  EXPECT_EQ(a.m_Mode, 2);
  EXPECT_EQ(a.m_EndTime, 700);
  EXPECT_EQ(Sides(a.m_StartPos), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Sides(a.m_EndPos), (std::vector<int>{50, 60, 70, 80}));
  EXPECT_EQ(a.m_StartSpeed, 33);
  RECT after{};
  loaded.GetRect(after, 350);
  EXPECT_EQ(Sides(after), Sides(before));

  // Saved before pans ran: no image, no end times; and an image gone since.
  layer_fakes::MemorySerializer old;
  old.groups.push_back({"PAN", 0, {std::string(), 0}});
  // The track still holds two segments and an image from the first load, so this also shows that
  // Restore replaces what was there.
  loaded.Restore(old);
  EXPECT_FALSE(loaded.IsSet());
  EXPECT_TRUE(loaded.GetSegments().empty());
  s.groups[0].values[0] = std::string("gone.zga");
  // The first load left these groups read, and Start passes over such groups; setting them back
  // lets the same save be loaded again.
  for (auto& g : s.groups) g.read = 0;
  loaded.Restore(s);
  EXPECT_FALSE(loaded.IsSet());
  // As with a failed SetImage, the segments come back although the track is not set.
  EXPECT_EQ(loaded.GetSegments().size(), 2u);
}

}  // namespace
