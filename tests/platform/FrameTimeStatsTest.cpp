#include <gtest/gtest.h>

#include "engine/platform/FrameTimeStats.h"

namespace engine {
namespace {

TEST(FrameTimeStatsTest, MedianAndTailOfShuffledFrameTimes) {
  FrameTimeStats stats;
  EXPECT_EQ(stats.Median(), 0.0);
  // 1..100 ms in a scrambled order.
  for (int i = 0; i < 100; ++i) stats.Add(((i * 37) % 100 + 1) / 1000.0);
  EXPECT_DOUBLE_EQ(stats.Median(), 0.050);
  EXPECT_DOUBLE_EQ(stats.Percentile(0.95), 0.095);
  EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 0.100);
  EXPECT_DOUBLE_EQ(stats.Percentile(0.0), 0.001);
  EXPECT_DOUBLE_EQ(stats.Max(), 0.100);
  EXPECT_NEAR(stats.Mean(), 0.0505, 1e-12);
  EXPECT_NE(stats.Summary().find("median 50.00 ms, 95th percentile 95.00 ms"), std::string::npos);
}

}  // namespace
}  // namespace engine
