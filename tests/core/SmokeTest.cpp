/*
 * Steps an empty scene through three frames of 0.1 and expects the clock near 0.3.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(EngineSmoke, RunsEmptyScene) {
  engine::Engine engine;
  engine.Scenes().RegisterBuilder("Empty", [](engine::Scene&) {});
  ASSERT_TRUE(engine.Scenes().LoadNow("Empty"));
  engine.RunFrames(3, 0.1);
  EXPECT_NEAR(engine.clock().time, 0.3, 1e-9);
}
