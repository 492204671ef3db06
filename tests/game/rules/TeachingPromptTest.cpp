#include <string>
#include <vector>

#include "game/rules/IndicatorChecker.h"
#include "game/rules/StopSign.h"
#include "game/rules/ZebraCrossing.h"
#include "tests/game/rules/CheckFixture.h"

namespace game::testing {
namespace {

// Zones along the road, 10 m long each: a stop sign round z = 0 and a teaching indicator
// check round z = 12; a car 4 m long at z = 6 is in both.
constexpr engine::Vec3 kAtStop{0.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kInBoth{0.0f, 0.0f, 6.0f};
constexpr engine::Vec3 kAtTurn{0.0f, 0.0f, 12.0f};
constexpr engine::Vec3 kPastBoth{0.0f, 0.0f, 30.0f};

// Two checks whose prompts share a place on screen, as a lesson's stop sign and the turn just
// after it do.
class TwoPrompts : public CheckFixture {
 protected:
  void Build(engine::Scene& scene) override {
    MakeDrivable(scene);
    stop_ = &MakeZone(scene, "StopSign", kAtStop).AddComponent<StopSign>();
    stop_->SignFollowed = MakeVerdict(scene, "Stopped", 500);
    stop_->SignNotFollowed = MakeVerdict(scene, "RolledThrough", -500);
    stop_->Tutorial = MakePrompt(scene, "StopPrompt");
    turn_ = &MakeZone(scene, "Turn", kAtTurn).AddComponent<IndicatorChecker>();
    turn_->LeftTurn = true;
    turn_->tutorial = true;
    turn_->UsedBlinker = MakeVerdict(scene, "Signalled", 200);
    turn_->BlinkerNotUsed = MakeVerdict(scene, "NotSignalled", -300);
    turn_->Tutorial = MakePrompt(scene, "TurnPrompt");
    manager_->LeftButton = MakeIndicatorButton(scene, "Left");
    manager_->RightButton = MakeIndicatorButton(scene, "Right");
  }
  static engine::GameObject& MakePrompt(engine::Scene& scene, const std::string& name) {
    engine::GameObject& prompt = scene.CreateObject(name);
    prompt.SetActive(false);
    return prompt;
  }
  engine::GameObject& MakeIndicatorButton(engine::Scene& scene, const std::string& name) {
    engine::GameObject& button = scene.CreateObject(name, controls_);
    scene.CreateObject("Arrow", &button);
    scene.CreateObject("On", &button).SetActive(false);
    return button;
  }

  // The prompts a player sees now.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    if (stop_->Tutorial->activeSelf()) shown.push_back("stop");
    if (turn_->Tutorial->activeSelf()) shown.push_back("turn");
    return shown;
  }
  // Runs `seconds` of real time and fails at the first frame with more than one prompt up or
  // with the time scale outside [low, high].
  void Watch(double seconds, float low, float high) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      ASSERT_LE(Shown().size(), 1u) << "frame " << frame;
      ASSERT_GE(Scale(), low) << "frame " << frame;
      ASSERT_LE(Scale(), high) << "frame " << frame;
    }
  }
  void Into(engine::Vec3 position) {
    MoveCar(position);
    Frames(3);
  }

  StopSign* stop_ = nullptr;
  IndicatorChecker* turn_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(TwoPrompts, TheSecondWaitsUntilTheFirstIsDismissedAndTheSlowMotionHoldsBetween) {
  Load();
  Into(kAtStop);
  Watch(1.0, 0.5f, 1.0f);
  Into(kInBoth);
  EXPECT_EQ(Shown(), Names{"stop"});
  EXPECT_TRUE(turn_->PromptWaiting());
  Watch(4.0, 0.5f, 0.5f);  // longer than the turn's 3 s: it has not started counting
  stop_->used();
  EXPECT_EQ(Shown(), Names{"turn"});
  Watch(2.5, 0.5f, 0.5f);
  turn_->used();
  EXPECT_EQ(Shown(), Names{});
  Watch(0.56, 0.5f, 1.0f);
  EXPECT_EQ(Scale(), 1.0f);
  // The turn's auto-dismiss, due 3 s after its card showed, finds normal speed and keeps it.
  Watch(1.0, 1.0f, 1.0f);
}

// Paused with a prompt up, the game resumes in the prompt's slow motion: the card is still
// there to be read, and only its button brings normal speed back.
TEST_F(TwoPrompts, ResumingThePauseKeepsThePromptsSlowMotion) {
  Load();
  engine::GameObject& pausePanel = engine_.ActiveScene()->CreateObject("PausePanel");
  pausePanel.SetActive(false);
  manager_->PausePanel = pausePanel;
  Into(kAtStop);
  Watch(1.0, 0.5f, 1.0f);
  manager_->Pause();
  EXPECT_EQ(Scale(), 0.0f);
  Frames(5);
  manager_->Resume();
  EXPECT_EQ(Scale(), 0.5f);
  EXPECT_EQ(Shown(), Names{"stop"});
  Watch(2.0, 0.5f, 0.5f);
  stop_->used();
  Watch(1.0, 0.5f, 1.0f);
  EXPECT_EQ(Scale(), 1.0f);
  // With no prompt up, resuming is normal speed.
  manager_->Pause();
  manager_->Resume();
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TwoPrompts, ASelfDismissingPromptHandsTheSlowMotionToTheOneWaiting) {
  Load();
  Into(kAtTurn);
  EXPECT_EQ(Shown(), Names{"turn"});
  Into(kInBoth);
  EXPECT_EQ(Shown(), Names{"turn"});
  EXPECT_TRUE(stop_->PromptWaiting());
  Watch(2.7, 0.5f, 1.0f);
  EXPECT_EQ(Shown(), Names{"turn"});
  Watch(0.3, 0.5f, 1.0f);
  EXPECT_EQ(Shown(), Names{"stop"});
  // The stop sign ramps down again from the normal speed the auto-dismiss set, then holds.
  Watch(5.0, 0.5f, 1.0f);
  EXPECT_EQ(Scale(), 0.5f);
  stop_->used();
  Watch(0.8, 0.5f, 1.0f);  // the stop sign's ramp runs on game time
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TwoPrompts, APromptStillWaitingWhenTheCarLeavesItsZoneNeverShows) {
  Load();
  Into(kAtStop);
  Into(kInBoth);
  ASSERT_TRUE(turn_->PromptWaiting());
  Into(kPastBoth);
  EXPECT_FALSE(turn_->PromptWaiting());
  EXPECT_EQ(turn_->BlinkerNotUsed->activeSelf(), true);
  stop_->used();
  Watch(0.8, 0.5f, 1.0f);
  EXPECT_EQ(Shown(), Names{});
  EXPECT_EQ(Scale(), 1.0f);
}

// A zebra crossing whose prompt is still up when its verdict clears it away.
class ZebraGoing : public CheckFixture {
 protected:
  void Build(engine::Scene& scene) override {
    MakeDrivable(scene);
    zebra_ = &MakeZone(scene, "Zebra", kAtStop).AddComponent<ZebraCrossing>();
    zebra_->reward = MakeVerdict(scene, "LetCross", 300);
    zebra_->fine = MakeVerdict(scene, "DroveOn", -300);
    engine::GameObject& prompt = scene.CreateObject("Prompt");
    prompt.SetActive(false);
    zebra_->tutorial = prompt;
    zebra_->tutor = true;
  }
  ZebraCrossing* zebra_ = nullptr;
};

TEST_F(ZebraGoing, ItsSlowMotionEndsWithIt) {
  Load();
  MoveCar(kAtStop);
  Run(2.0);
  ASSERT_TRUE(zebra_->tutorial->activeSelf());
  ASSERT_LT(Scale(), 0.2f);
  zebra_->CharacterPassed();
  Run(45.0);  // 4 s of game time at a tenth of normal speed
  EXPECT_EQ(scene().Find("Zebra"), nullptr);
  EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
}  // namespace game::testing
