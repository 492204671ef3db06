/*
 * Checks frame-time statistics against values worked out by hand, in seconds going in and
 * milliseconds in the summaries.
 */
#include <gtest/gtest.h>

#include "engine/platform/FrameTimeStats.h"

namespace engine {
namespace {

TEST(FrameTimeStatsTest, MedianAndTailOfShuffledFrameTimes) {
  FrameTimeStats stats;
  EXPECT_EQ(stats.Median(), 0.0);
  // 1..100 ms in a scrambled order.
  for (int i = 0; i < 100; ++i) stats.Add(((i * 37) % 100 + 1) / 1000.0);
  // 37 shares no factor with 100, so each of 1..100 ms occurs once; the median is the 50th value,
  // not the 50.5 ms midpoint.
  EXPECT_DOUBLE_EQ(stats.Median(), 0.050);
  EXPECT_DOUBLE_EQ(stats.Percentile(0.95), 0.095);
  EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 0.100);
  EXPECT_DOUBLE_EQ(stats.Percentile(0.0), 0.001);
  EXPECT_DOUBLE_EQ(stats.Max(), 0.100);
  EXPECT_NEAR(stats.Mean(), 0.0505, 1e-12);
  EXPECT_NE(stats.Summary().find("median 50.00 ms, 95th percentile 95.00 ms"), std::string::npos);
}

// The simulation is what the measured parts leave of the frame, never below zero.
TEST(FrameTimeStatsTest, AFrameSplitsIntoSimulationWalkSubmissionAndWait) {
  FrameSplit split;
  // Whole frame first, then walk, submission and wait: 10 - 1 - 2 - 4 leaves 3 ms of simulation.
  split.Add(0.010, 0.001, 0.002, 0.004);
  split.Add(0.020, 0.001, 0.004, 0.012);
  split.Add(0.012, 0.002, 0.003, 0.006);
  // 5 - 5.1 ms would be -0.1, so simulation counts as zero.
  split.Add(0.005, 0.001, 0.002, 0.0021);  // readings that overlap by a hair
  EXPECT_DOUBLE_EQ(split.simulation().Max(), 0.003);
  EXPECT_NEAR(split.simulation().Percentile(0.0), 0.0, 1e-12);
  EXPECT_NEAR(split.simulation().Mean(), (0.003 + 0.003 + 0.001 + 0.0) / 4.0, 1e-12);
  EXPECT_DOUBLE_EQ(split.wait().Max(), 0.012);
  EXPECT_DOUBLE_EQ(split.submission().Median(), 0.002);
  // These are medians, taking the lower middle value of four: waits 2.1, 4, 6, 12 give 4.
  EXPECT_NE(split.Summary().find("simulation 1.00 ms, scene walk 1.00 ms, draw submission 2.00 "
                                 "ms, driver wait 4.00 ms"),
            std::string::npos)
      << split.Summary();
  EXPECT_NE(split.Summary().find("over 4 frames"), std::string::npos);
}

}  // namespace
}  // namespace engine
