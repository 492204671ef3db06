#include <ostream>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/rules/StopSign.h"
#include "tests/game/rules/CheckFixture.h"

namespace game::testing {
namespace {

// The zone runs from z = -5 to 5; the car is 4 m long.
constexpr engine::Vec3 kBeforeZone{0.0f, 0.0f, -12.0f};
constexpr float kCruise = 10.0f;  // m/s

// A stop sign over a zone at the origin with verdicts worth +500 and -500 and its prompt.
class StopSignRun : public CheckFixture {
 protected:
  void Build(engine::Scene& scene) override {
    MakeDrivable(scene);
    sign_ = &MakeZone(scene, "StopSign", {0.0f, 0.0f, 0.0f}).AddComponent<StopSign>();
    sign_->SignFollowed = MakeVerdict(scene, "Stopped", 500);
    sign_->SignNotFollowed = MakeVerdict(scene, "RolledThrough", -500);
    engine::GameObject& prompt = scene.CreateObject("Prompt");
    prompt.SetActive(false);
    sign_->Tutorial = prompt;
  }

  float CarZ() const { return car_->transform().position().z; }
  // Drives on at `speed` until the car's middle is past `z`.
  void DriveUntil(float z, float speed = kCruise) {
    for (int frame = 0; frame < 2000 && CarZ() < z; ++frame) Hold(speed, kFrame);
  }
  void Enter() {
    Drive(kBeforeZone, kCruise);
    DriveUntil(-2.0f);
  }
  bool Shown(const engine::Ref<engine::GameObject>& object) const { return object->activeSelf(); }

  StopSign* sign_ = nullptr;
};

// What the car does once its middle is inside the zone, and what that earns.
struct StandCase {
  const char* name;
  float speed;     // m/s, held for...
  double seconds;  // ...this much real time (the prompt's slow motion halves game time)
  int reward;
  int fine;
};

void PrintTo(const StandCase& c, std::ostream* out) {
  *out << c.name;
}

class StopSignStanding : public StopSignRun, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StopSignStanding, OnlyAStandstillInsideTheZonePassesAndItBooksOnce) {
  const StandCase& c = GetParam();
  Load();
  Enter();
  ASSERT_TRUE(sign_->PlayerIn);
  Hold(c.speed, c.seconds);
  DriveUntil(12.0f);
  Frames(2);
  EXPECT_FALSE(sign_->gameObject().GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(manager_->reward, c.reward);
  EXPECT_EQ(manager_->fine, c.fine);
  // The verdict clears 3 s of game time after the exit; the slow motion still holds.
  Run(7.0);
  EXPECT_FALSE(Shown(sign_->SignFollowed));
  EXPECT_FALSE(Shown(sign_->SignNotFollowed));
  EXPECT_EQ(manager_->reward, c.reward);
  EXPECT_EQ(manager_->fine, c.fine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopSignStanding,
    ::testing::Values(StandCase{"never_slowing", kCruise, 0.0, 0, -500},
                      StandCase{"creeping_just_over_1_kmh", 0.31f, 3.0, 0, -500},
                      StandCase{"creeping_just_under_1_kmh", 0.27f, 1.0, 500, 0},
                      // Two frames: one physics step at half speed.
                      StandCase{"standing_one_step", 0.0f, 0.04, 500, 0},
                      // 20 real seconds are 10 s of game time in the slow motion.
                      StandCase{"standing_10_game_seconds", 0.0f, 20.0, 500, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopSignRun, StandingOnShowsTheRewardOnceAndLetsItClearWhileTheCarWaits) {
  Load();
  Enter();
  Hold(0.0f, 0.1);
  EXPECT_TRUE(Shown(sign_->SignFollowed));
  // 3 s of game time at half speed.
  Hold(0.0f, 6.2);
  EXPECT_FALSE(Shown(sign_->SignFollowed));
  Hold(0.0f, 10.0);
  EXPECT_FALSE(Shown(sign_->SignFollowed));
  EXPECT_EQ(manager_->reward, 500);
}

TEST_F(StopSignRun, TheSlowMotionHoldsPastTheExitUntilThePromptIsDismissed) {
  Load();
  EXPECT_FALSE(Shown(sign_->Tutorial));
  Enter();
  EXPECT_TRUE(Shown(sign_->Tutorial));
  EXPECT_LT(Scale(), 1.0f);
  // 0.5 s of slowed game time: about 0.7 s of real time.
  Hold(kCruise, 0.8);
  EXPECT_EQ(Scale(), 0.5f);
  DriveUntil(14.0f);
  Run(10.0);
  EXPECT_EQ(Scale(), 0.5f);
  EXPECT_TRUE(Shown(sign_->Tutorial));
  sign_->used();
  EXPECT_FALSE(Shown(sign_->Tutorial));
  EXPECT_TRUE(sign_->PromptDismissed());
  float last = Scale();
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    EXPECT_GE(Scale(), last);
    last = Scale();
  }
  EXPECT_EQ(Scale(), 1.0f);
  // Back over the stop line: the zone is off for the rest of the run.
  Drive(kBeforeZone, kCruise);
  DriveUntil(12.0f);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(Shown(sign_->Tutorial));
  EXPECT_EQ(manager_->fine, -500);
}

TEST_F(StopSignRun, DismissingMidRampRestoresFromTheScaleReached) {
  Load();
  Drive(kBeforeZone, kCruise);
  while (!sign_->PlayerIn) Hold(kCruise, kFrame);
  Hold(kCruise, 0.2);
  const float reached = Scale();
  ASSERT_GT(reached, 0.5f);
  ASSERT_LT(reached, 1.0f);
  sign_->used();
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    EXPECT_GE(Scale(), reached);
  }
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(StopSignRun, APauseDuringTheRampStaysPaused) {
  Load();
  Enter();
  engine::Time::SetTimeScale(0.0f);
  Run(2.0);
  EXPECT_EQ(Scale(), 0.0f);
  sign_->used();
  Run(2.0);
  EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(StopSignRun, OtherCarsAreNotJudged) {
  Load();
  engine::GameObject& other = MakeCar(scene(), "Traffic", "Untagged");
  other.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Run(1.0);
  other.transform().SetPosition({0.0f, 0.0f, 30.0f});
  Run(1.0);
  EXPECT_FALSE(Shown(sign_->Tutorial));
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(manager_->fine, 0);
}

}  // namespace
}  // namespace game::testing
