#include <gtest/gtest.h>

#include <set>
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

  // The verdicts each kind of check on the route shows for a rule obeyed and for one broken.
  struct Checks {
    std::set<const engine::GameObject*> stood, signalled, letCross, broken;
  };
  Checks ChecksOfTheLevel() {
    engine::Scene& scene = *engine_.ActiveScene();
    Checks checks;
    for (const game::StopSign* sign : scene.FindComponents<game::StopSign>()) {
      checks.stood.insert(&*sign->SignFollowed);
      checks.broken.insert(&*sign->SignNotFollowed);
    }
    for (const game::IndicatorChecker* check : scene.FindComponents<game::IndicatorChecker>()) {
      checks.signalled.insert(&*check->UsedBlinker);
      checks.broken.insert(&*check->BlinkerNotUsed);
    }
    for (const game::ZebraCrossing* zebra : scene.FindComponents<game::ZebraCrossing>()) {
      checks.letCross.insert(&*zebra->reward);
      checks.broken.insert(&*zebra->fine);
    }
    return checks;
  }

  engine::Engine engine_;
};

TEST_P(CarefulLearner, EarnsEveryRulesRewardAndNoFine) {
  std::ostringstream out;
  LevelRun run(engine_, GetParam(), out);
  ASSERT_TRUE(run.Open(false)) << out.str();
  const Checks checks = ChecksOfTheLevel();
  ASSERT_TRUE(run.Play().completed) << out.str();
  bool stood = false;
  bool signalled = false;
  bool letCross = false;
  for (const LevelRun::Verdict& verdict : run.verdicts()) {
    stood |= checks.stood.count(verdict.shown) != 0;
    signalled |= checks.signalled.count(verdict.shown) != 0;
    letCross |= checks.letCross.count(verdict.shown) != 0;
    EXPECT_EQ(checks.broken.count(verdict.shown), 0u) << verdict.shown->Path() << "\n" << out.str();
    EXPECT_GT(verdict.coins, 0) << verdict.shown->Path() << "\n" << out.str();
  }
  EXPECT_TRUE(stood) << out.str();
  EXPECT_TRUE(signalled) << out.str();
  EXPECT_TRUE(letCross) << out.str();
  EXPECT_NE(out.str().find(", fines 0,"), std::string::npos) << out.str();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, CarefulLearner, ::testing::Range(0, 6));

}  // namespace
}  // namespace app
