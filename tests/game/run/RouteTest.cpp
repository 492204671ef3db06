/*
 * Drives a car along a chain of checkpoints to the finish and checks what each arrival sets off.
 * Passing a goal activates the next one and turns the guide arrow to it, while the passed
 * checkpoint lingers for about 2 s. The finish can be reached only after the last checkpoint has
 * activated it; it then takes the car over and runs a timed sequence that ends with the complete
 * panel and the recorded level.
 */
#include <ostream>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/math/Quat.h"
#include "tests/game/run/RunFixture.h"

namespace game::testing {
namespace {

// The arrow turned fast enough to face its goal within a step or two.
constexpr float kQuickArrow = 10000.0f;

// The goal must not stand at the arrow's own position, as a zero vector gives no direction to look
// along.
float DegreesOff(const engine::Transform& arrow, const engine::Transform& goal) {
  return engine::Quat::Angle(arrow.rotation(),
                             engine::Quat::LookRotation(goal.position() - arrow.position()));
}

// The parameter is the number of checkpoints; the finish is the goal at that index, one past the
// last checkpoint.
class RouteRun : public RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RouteRun, EachPassLightsTheNextGoalTurnsTheArrowToItAndClearsThePassedCheckpoint) {
  const int checkpoints = GetParam();
  OpenRoute(1, checkpoints);
  arrow_->rotationSpeed = kQuickArrow;
  ASSERT_EQ(Checkpoint::Instance.TryGet(), Goal(0).GetComponent<Checkpoint>());
  ASSERT_EQ(ArrowFace::Instance.TryGet(), arrow_);
  EXPECT_EQ(arrow_->cam.TryGet(), &Goal(0).transform());
  Frames(2);
  EXPECT_LT(DegreesOff(arrow_->transform(), Goal(0).transform()), 0.01f);
  for (int i = 1; i <= checkpoints; ++i) EXPECT_FALSE(Goal(i).activeSelf()) << i;

  for (int i = 0; i < checkpoints; ++i) {
    SCOPED_TRACE("checkpoint " + std::to_string(i));
    engine::GameObject& passed = Goal(i);
    DriveInto(i);
    EXPECT_TRUE(passed.GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(passed.GetComponent<engine::Animator>()->enabled());
    // Child 1 of a checkpoint is its effect. On the finish, child 1 is the marker and the effect
    // is child 2.
    EXPECT_TRUE(passed.GetChild(1).activeSelf());
    EXPECT_TRUE(Goal(i + 1).activeSelf());
    // Keeps the index within the route: with 3 checkpoints the goals run from 0 to 3, so the last
    // pass (i = 2) has no goal 4 to look at.
    if (i + 2 <= checkpoints) {
      EXPECT_FALSE(Goal(i + 2).activeSelf());
    }
    EXPECT_EQ(arrow_->cam.TryGet(), &Goal(i + 1).transform());
    Frames(2);
    EXPECT_LT(DegreesOff(arrow_->transform(), Goal(i + 1).transform()), 0.01f);

    car().transform().SetPosition(origin_);  // out of the way while the checkpoint lingers
    Seconds(1.8);
    EXPECT_TRUE(passed.activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(passed.activeSelf());
  }
  EXPECT_TRUE(FinishObject().activeSelf());
  EXPECT_EQ(arrow_->cam.TryGet(), &FinishObject().transform());
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteRun, ::testing::Values(1, 3), [](const auto& info) {
  return std::to_string(info.param) + "Checkpoints";
});

TEST_F(RunFixture, TrafficThroughACheckpointOrTheFinishChangesNothing) {
  OpenRoute(1, 1);
  // Activated by hand, because without a passed checkpoint the finish would be inactive and could
  // not react at all.
  FinishObject().SetActive(true);
  TrafficCarAt(GoalPosition(0)).AddComponent<engine::Rigidbody>().SetUseGravity(false);
  TrafficCarAt(GoalPosition(1)).AddComponent<engine::Rigidbody>().SetUseGravity(false);
  Seconds(3.0);
  EXPECT_TRUE(Goal(0).activeSelf());
  EXPECT_FALSE(Goal(0).GetChild(1).activeSelf());
  EXPECT_EQ(arrow_->cam.TryGet(), &Goal(0).transform());
  // The player's arrival hides both the marker and the arrow, so finding them visible shows that
  // no arrival was counted.
  EXPECT_TRUE(FinishObject().GetChild(1).activeSelf());
  EXPECT_TRUE(arrow_->gameObject().activeSelf());
}

// The car reaches the finish of level 1 at time 0.
class FinishRun : public RunFixture {
 protected:
  void Arrive() {
    OpenRoute(1, 1);
    // Attached before the drive so that it is in place when the panel is first shown.
    complete_ = &manager().CompletePanel->AddComponent<KeyProbe>();
    // The checkpoint has to come first, since passing it is what activates the finish.
    DriveInto(0);
    Seconds(0.5);
    DriveInto(1);
  }

  // Reads the completion key at the moment the complete panel shows.
  class KeyProbe : public engine::Behaviour {
   public:
    // Stays -1 if the panel never shows, which sets that apart from a key that reads 0.
    int keyWhenShown = -1;
    void OnEnable() override { keyWhenShown = engine::Prefs::GetInt("Levels1"); }
  };

  KeyProbe* complete_ = nullptr;
};

TEST_F(FinishRun, ArrivalTakesTheCarOutOfTheDriversHands) {
  Arrive();
  engine::GameObject& finish = FinishObject();
  // The route opens in the cockpit view with the body hidden, so the camera mode and both model
  // checks show a real change.
  EXPECT_EQ(manager().DriveCamera->GetComponent<vehicle::DriveCamera>()->mode,
            vehicle::CameraMode::ThirdPerson);
  EXPECT_FALSE(finish.GetChild(1).activeSelf());
  EXPECT_EQ(car().rb->drag(), 10.0f);
  EXPECT_FALSE(arrow_->gameObject().activeSelf());
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_FALSE(car().Interior->activeSelf());
  EXPECT_TRUE(car().Body->activeSelf());
  EXPECT_TRUE(MusicManager::instance->paused());
  EXPECT_TRUE(manager().Drums->isPlaying());
  EXPECT_FALSE(manager().Music->isPlaying());
  EXPECT_TRUE(finish.activeSelf());
}

TEST_F(FinishRun, TheCarIsDrawnIntoItsPoseOverOneSecond) {
  Arrive();
  const engine::Transform& pose = FinishObject().GetComponent<FinishPoint>()->POS.Get();
  const engine::Vec3 start = car().transform().position();
  Seconds(0.5);
  const engine::Vec3 halfway = car().transform().position();
  // The pose lies 4 m to the side of the finish. Half a metre of margin at both ends proves that
  // the car glides there and does not jump.
  EXPECT_GT(halfway.x, start.x + 0.5f);
  EXPECT_LT(halfway.x, pose.position().x - 0.5f);
  Seconds(0.6);
  const engine::Vec3 end = car().transform().position();
  EXPECT_NEAR(end.x, pose.position().x, 0.05f);
  EXPECT_NEAR(end.z, FinishObject().transform().position().z, 0.05f);
  EXPECT_LT(engine::Quat::Angle(car().transform().rotation(), pose.rotation()), 0.5f);
}

TEST_F(FinishRun, EffectAt1sNoticeAt7sInterstitialAndPanelAt10sThenTheLevelIsRecorded) {
  Arrive();
  engine::GameObject& effect = FinishObject().GetChild(2);
  struct Moment {
    double at;
    bool effect, notice, panel;
  };
  // Times count from the arrival, and the rows sit just before or just after a change.
  const std::vector<Moment> moments = {{0.9, false, false, false},
                                       {1.1, true, false, false},
                                       {6.9, true, false, false},
                                       {7.1, true, true, false},
                                       {9.9, true, true, false}};
  double now = 0.0;
  for (const Moment& m : moments) {
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    // Advances only by the difference to the previous row: 0.9, then 0.2, then 5.8 s and so on.
    Seconds(m.at - now);
    now = m.at;
    EXPECT_EQ(effect.activeSelf(), m.effect);
    EXPECT_EQ(Shown("Canvas/CommercialBreak"), m.notice);
    EXPECT_EQ(Shown("Canvas/CompletePanel"), m.panel);
    EXPECT_EQ(engine::Prefs::GetInt("Levels1"), 0);
  }
  EXPECT_TRUE(ads::CallLog::Calls().empty());
  Seconds(0.2);
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  EXPECT_TRUE(Shown("Canvas/CompletePanel"));
  // The key still reads 0 when the panel appears and 1 afterwards, so the level is recorded after
  // the panel is shown.
  EXPECT_EQ(complete_->keyWhenShown, 0);
  EXPECT_EQ(engine::Prefs::GetInt("Levels1"), 1);
  // Compares the whole list, so order and extra calls matter too. OpenRoute cleared the log after
  // start-up, which leaves only the calls made since.
  EXPECT_EQ(ads::CallLog::Calls(),
            (std::vector<std::string>{"ShowInterstitial", "ShowBannerTopLeft",
                                      "ShowRectangleBannerBottomLeft"}));
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 2000);  // level 1's reward, nothing else booked
}

TEST_F(FinishRun, APausedGameHoldsTheFinishSequence) {
  Arrive();
  Seconds(2.0);
  manager().Pause();
  Seconds(30.0);
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  manager().Resume();
  // 2.0 + 5.1 = 7.1 s of unpaused time, just past the notice at 7 s. Had the 30 s pause counted,
  // the notice would have appeared before Resume().
  Seconds(5.1);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
}

}  // namespace
}  // namespace game::testing
