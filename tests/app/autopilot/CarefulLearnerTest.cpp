#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autopilot/LevelRun.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/rules/IndicatorChecker.h"
#include "game/rules/StopSign.h"
#include "game/rules/ZebraCrossing.h"

namespace app {
namespace {

// Every shipped lesson played by the autopilot, watched check by check: at each stop sign,
// indicator check and zebra crossing on the route it earns the reward and never the fine, and it
// leaves no slow motion behind.
class CarefulLearner : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    InstallGame(engine_, Options{});
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  void Watch() {
    engine::Scene& scene = *engine_.ActiveScene();
    for (const game::StopSign* sign : scene.FindComponents<game::StopSign>()) {
      stood_ |= sign->SignFollowed->activeSelf();
      broken_ |= sign->SignNotFollowed->activeSelf();
    }
    for (const game::IndicatorChecker* check : scene.FindComponents<game::IndicatorChecker>()) {
      signalled_ |= check->UsedBlinker->activeSelf();
      broken_ |= check->BlinkerNotUsed->activeSelf();
    }
    for (const game::ZebraCrossing* zebra : scene.FindComponents<game::ZebraCrossing>()) {
      letCross_ |= zebra->reward->activeSelf();
      broken_ |= zebra->fine->activeSelf();
    }
  }

  engine::Engine engine_;
  bool stood_ = false;
  bool signalled_ = false;
  bool letCross_ = false;
  bool broken_ = false;
};

TEST_P(CarefulLearner, EarnsEveryRulesRewardAndNoFine) {
  std::ostringstream out;
  LevelRun run(engine_, GetParam(), out);
  ASSERT_TRUE(run.Open(false)) << out.str();
  run.watch = [this] { Watch(); };
  ASSERT_TRUE(run.Play().completed) << out.str();
  EXPECT_TRUE(stood_) << out.str();
  EXPECT_TRUE(signalled_) << out.str();
  EXPECT_TRUE(letCross_) << out.str();
  EXPECT_FALSE(broken_) << out.str();
  EXPECT_NE(out.str().find(", fines 0,"), std::string::npos) << out.str();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, CarefulLearner, ::testing::Range(0, 6));

}  // namespace
}  // namespace app
