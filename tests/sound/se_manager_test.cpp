// The sound-effect manager before any channel is loaded.
#include <gtest/gtest.h>

#include "sound/se_manager.h"

namespace {

TEST(SeManager, StartsEnabledWithoutChannelsAndKeepsItsFlag) {
  ZSeManager se;
  EXPECT_TRUE(se.IsEnabled());
  EXPECT_EQ(se.GetChannelCount(), 0);
  EXPECT_TRUE(se.GetFileName().empty());
  se.SetEnabled(false);
  se.Update();
  se.Clear();
  EXPECT_FALSE(se.IsEnabled());
  EXPECT_EQ(se.GetChannelCount(), 0);
}

}  // namespace
