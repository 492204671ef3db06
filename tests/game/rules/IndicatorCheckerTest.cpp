#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/rules/IndicatorChecker.h"
#include "packages/vehicle/DashboardButton.h"
#include "tests/game/rules/CheckFixture.h"

namespace game::testing {
namespace {

constexpr engine::Vec3 kInZone{0.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kBeforeZone{0.0f, 0.0f, -20.0f};
constexpr engine::Vec3 kPastZone{0.0f, 0.0f, 20.0f};

// An indicator check over a zone at the origin, with the level controller's two indicator
// buttons (arrow, then the highlight as child 1) each on a dashboard button of the car.
class IndicatorRun : public CheckFixture {
 protected:
  void Build(engine::Scene& scene) override {
    MakeDrivable(scene);
    check_ = &MakeZone(scene, "Check", kInZone).AddComponent<IndicatorChecker>();
    check_->UsedBlinker = MakeVerdict(scene, "Signalled", 200);
    check_->BlinkerNotUsed = MakeVerdict(scene, "NotSignalled", -300);
    engine::GameObject& prompt = scene.CreateObject("Prompt");
    prompt.SetActive(false);
    check_->Tutorial = prompt;
    manager_->LeftButton = MakeButton(scene, "Left", vehicle::Side::Left);
    manager_->RightButton = MakeButton(scene, "Right", vehicle::Side::Right);
  }
  engine::GameObject& MakeButton(engine::Scene& scene, const std::string& name,
                                 vehicle::Side side) {
    engine::GameObject& button = scene.CreateObject(name, controls_);
    scene.CreateObject("Arrow", &button);
    scene.CreateObject("On", &button).SetActive(false);
    auto& dashboard = button.AddComponent<vehicle::DashboardButton>();
    dashboard.side = side;
    dashboard.car = *car_->GetComponent<vehicle::CarController>();
    return button;
  }

  // What a tap on an on-screen indicator button does: the highlight and the car's signal.
  void Tap(vehicle::Side side) {
    if (side == vehicle::Side::Left) {
      manager_->Left();
      manager_->LeftButton->GetComponent<vehicle::DashboardButton>()->Click();
    } else {
      manager_->Right();
      manager_->RightButton->GetComponent<vehicle::DashboardButton>()->Click();
    }
  }
  bool Highlight(vehicle::Side side) const {
    const auto& button = side == vehicle::Side::Left ? manager_->LeftButton : manager_->RightButton;
    return button->GetChild(1).activeSelf();
  }
  bool Signal(vehicle::Side side) const {
    return car_->GetComponent<vehicle::CarController>()->SignalOn(side);
  }
  void Enter() {
    MoveCar(kInZone);
    Frames(3);
  }
  void Leave() {
    MoveCar(kPastZone);
    Frames(3);
  }
  std::string Verdict() const {
    if (check_->UsedBlinker->activeSelf()) return "signalled";
    if (check_->BlinkerNotUsed->activeSelf()) return "not signalled";
    return "none";
  }

  IndicatorChecker* check_ = nullptr;
};

enum class Act { TapLeft, TapRight, Enter, Leave };

struct TurnCase {
  const char* name;
  bool leftTurn;
  bool rightTurn;
  std::vector<Act> acts;
  const char* verdict;
  // Left and right signal (highlight and car alike) after the verdict.
  bool leftOn;
  bool rightOn;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
  *out << c.name;
}

class IndicatorTurns : public IndicatorRun, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(IndicatorTurns, TheExpectedSideMustBeOnAtTheExitAndIsSwitchedOffWhenItIs) {
  const TurnCase& c = GetParam();
  Load();
  check_->LeftTurn = c.leftTurn;
  check_->RightTurn = c.rightTurn;
  MoveCar(kBeforeZone);
  Frames(2);
  for (Act act : c.acts) {
    switch (act) {
      case Act::TapLeft:
        Tap(vehicle::Side::Left);
        break;
      case Act::TapRight:
        Tap(vehicle::Side::Right);
        break;
      case Act::Enter:
        Enter();
        break;
      case Act::Leave:
        Leave();
        break;
    }
  }
  EXPECT_EQ(Verdict(), std::string(c.verdict));
  EXPECT_EQ(Highlight(vehicle::Side::Left), c.leftOn);
  EXPECT_EQ(Signal(vehicle::Side::Left), c.leftOn);
  EXPECT_EQ(Highlight(vehicle::Side::Right), c.rightOn);
  EXPECT_EQ(Signal(vehicle::Side::Right), c.rightOn);
  const int reward = std::string(c.verdict) == "signalled" ? 200 : 0;
  const int fine = std::string(c.verdict) == "not signalled" ? -300 : 0;
  EXPECT_EQ(manager_->reward, reward);
  EXPECT_EQ(manager_->fine, fine);
  // Judged once: the zone is off, and 3 s later the check is gone with its verdicts hidden.
  EXPECT_FALSE(check_->gameObject().GetComponent<engine::BoxCollider>()->enabled());
  engine::GameObject* verdict = check_->UsedBlinker.TryGet();
  Run(3.1);
  EXPECT_EQ(scene().Find("Check"), nullptr);
  EXPECT_FALSE(verdict->activeSelf());
  Enter();
  Leave();
  EXPECT_EQ(manager_->reward, reward);
  EXPECT_EQ(manager_->fine, fine);
}

using enum Act;
INSTANTIATE_TEST_SUITE_P(
    Cases, IndicatorTurns,
    ::testing::Values(
        TurnCase{
            "on_before_the_zone", true, false, {TapLeft, Enter, Leave}, "signalled", false, false},
        TurnCase{
            "on_inside_the_zone", true, false, {Enter, TapLeft, Leave}, "signalled", false, false},
        TurnCase{"on_before_and_off_inside",
                 true,
                 false,
                 {TapLeft, Enter, TapLeft, Leave},
                 "not signalled",
                 false,
                 false},
        TurnCase{"never_on", true, false, {Enter, Leave}, "not signalled", false, false},
        TurnCase{"other_side_on_is_left_on",
                 true,
                 false,
                 {TapRight, Enter, Leave},
                 "not signalled",
                 false,
                 true},
        TurnCase{"right_turn_signalled",
                 false,
                 true,
                 {Enter, TapRight, Leave},
                 "signalled",
                 false,
                 false},
        TurnCase{"both_flags_left_decides",
                 true,
                 true,
                 {TapLeft, Enter, Leave},
                 "signalled",
                 false,
                 false},
        TurnCase{"both_flags_right_alone_fails",
                 true,
                 true,
                 {TapRight, Enter, Leave},
                 "not signalled",
                 false,
                 true},
        TurnCase{"no_side_no_verdict", false, false, {TapLeft, Enter, Leave}, "none", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The teaching prompt of a check marked `tutorial`: it runs on real time and ends itself.
class IndicatorPrompt : public IndicatorRun {
 protected:
  void TeachingCheck() {
    Load();
    check_->LeftTurn = true;
    check_->tutorial = true;
    MoveCar(kBeforeZone);
    Frames(2);
    MoveCar(kInZone);
    while (!check_->Tutorial->activeSelf()) Frames(1);
  }
  // Runs until `seconds` of real time after the prompt showed.
  void Until(double seconds) {
    Run(seconds - shownFor_);
    shownFor_ = seconds;
  }
  double shownFor_ = 0.0;
};

TEST_F(IndicatorPrompt, LeftAloneItHoldsHalfSpeedFor3RealSecondsThenEndsAtOnce) {
  TeachingCheck();
  Until(0.56);
  EXPECT_EQ(Scale(), 0.5f);
  Until(2.9);
  EXPECT_EQ(Scale(), 0.5f);
  EXPECT_TRUE(check_->Tutorial->activeSelf());
  Until(3.04);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(check_->Tutorial->activeSelf());
  Leave();
  EXPECT_EQ(Verdict(), "not signalled");
}

TEST_F(IndicatorPrompt, PressedAfter1SecondItRampsBackIn05RealSeconds) {
  TeachingCheck();
  Until(1.0);
  check_->used();
  EXPECT_FALSE(check_->Tutorial->activeSelf());
  Until(1.3);
  EXPECT_GT(Scale(), 0.5f);
  EXPECT_LT(Scale(), 1.0f);
  Until(1.56);
  EXPECT_EQ(Scale(), 1.0f);
  Until(3.2);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(IndicatorPrompt, TheAutoDismissCutsARestoreShortAndStopsIt) {
  TeachingCheck();
  Until(2.8);
  check_->used();
  Until(2.9);
  ASSERT_LT(Scale(), 1.0f);
  Until(3.04);
  EXPECT_EQ(Scale(), 1.0f);
  // Nothing writes the time scale any more: the restore was stopped mid-ramp.
  engine::Time::SetTimeScale(0.7f);
  Until(3.6);
  EXPECT_EQ(Scale(), 0.7f);
}

TEST_F(IndicatorPrompt, LeavingHidesThePromptAtOnceButTheSlowMotionRunsTo3Seconds) {
  TeachingCheck();
  Until(1.0);
  Tap(vehicle::Side::Left);
  Leave();
  EXPECT_FALSE(check_->Tutorial->activeSelf());
  EXPECT_EQ(Verdict(), "signalled");
  Until(2.9);
  EXPECT_EQ(Scale(), 0.5f);
  Until(3.1);
  EXPECT_EQ(Scale(), 1.0f);
}

// Drives the car's heading `degrees` round (positive to the right) over `frames` frames with
// the wheel held at `steer`, then lets the wheel go and gives it time to come back straight.
void TurnCar(engine::GameObject& car, engine::Engine& engine, float degrees, float steer,
             int frames) {
  auto& controller = *car.GetComponent<vehicle::CarController>();
  vehicle::DriverInput input;
  input.steer = steer;
  controller.SetExternalInput(input);
  for (int frame = 0; frame < frames; ++frame) {
    car.transform().SetRotation(car.transform().rotation() *
                                engine::Quat::AngleAxis(degrees / frames, engine::Vec3::Up()));
    engine.RunFrames(1, 0.02);
  }
  controller.SetExternalInput(vehicle::DriverInput{});
  engine.RunFrames(30, 0.02);
}

struct SelfCancelRun {
  const char* name;
  vehicle::Side side;
  float degrees;
  float steer;
  bool stillOn;
};

void PrintTo(const SelfCancelRun& c, std::ostream* out) {
  *out << c.name;
}

class IndicatorSelfCancel : public IndicatorRun,
                            public ::testing::WithParamInterface<SelfCancelRun> {};

// Away from the check, as at a corner without one or after its verdict: the driver taps the
// indicator and drives on, and the highlight the checks read goes with the car's signal.
TEST_P(IndicatorSelfCancel, ASignalledTurnSwitchesTheIndicatorAndItsHighlightOff) {
  const SelfCancelRun& c = GetParam();
  Load();
  MoveCar(kBeforeZone + engine::Vec3{0.0f, 0.0f, -30.0f});
  Frames(2);
  Tap(c.side);
  ASSERT_TRUE(Highlight(c.side));
  ASSERT_TRUE(Signal(c.side));
  TurnCar(*car_, engine_, c.degrees, c.steer, 50);
  EXPECT_EQ(Signal(c.side), c.stillOn);
  EXPECT_EQ(Highlight(c.side), c.stillOn);
  const vehicle::Side other =
      c.side == vehicle::Side::Left ? vehicle::Side::Right : vehicle::Side::Left;
  EXPECT_FALSE(Signal(other));
  EXPECT_FALSE(Highlight(other));
  // A tap after a self-cancel switches it on again, both highlight and lamps.
  if (!c.stillOn) {
    Tap(c.side);
    EXPECT_TRUE(Signal(c.side));
    EXPECT_TRUE(Highlight(c.side));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, IndicatorSelfCancel,
    ::testing::Values(SelfCancelRun{"left turn", vehicle::Side::Left, -90.0f, -1.0f, false},
                      SelfCancelRun{"right turn", vehicle::Side::Right, 90.0f, 1.0f, false},
                      SelfCancelRun{"straight road", vehicle::Side::Left, 0.0f, 0.0f, true},
                      SelfCancelRun{"lane change", vehicle::Side::Right, 12.0f, 0.3f, true},
                      SelfCancelRun{"turn the other way", vehicle::Side::Left, 90.0f, 1.0f, true}));

// A zone that ends partway round the corner: the car has turned far enough, and straightened
// its wheel, before it leaves. The check still reads the signal the driver gave.
TEST_F(IndicatorRun, ASignalDoesNotCancelItselfBeforeTheCheckHasReadIt) {
  Load();
  check_->LeftTurn = true;
  MoveCar(kBeforeZone);
  Frames(2);
  Tap(vehicle::Side::Left);
  Enter();
  TurnCar(*car_, engine_, -60.0f, -1.0f, 50);
  EXPECT_TRUE(Signal(vehicle::Side::Left));
  EXPECT_TRUE(Highlight(vehicle::Side::Left));
  Leave();
  EXPECT_EQ(Verdict(), "signalled");
  EXPECT_FALSE(Signal(vehicle::Side::Left));
  EXPECT_FALSE(Highlight(vehicle::Side::Left));
  // Let go at the exit: signalled again, the next corner cancels it.
  Tap(vehicle::Side::Left);
  TurnCar(*car_, engine_, -90.0f, -1.0f, 50);
  EXPECT_FALSE(Signal(vehicle::Side::Left));
  EXPECT_FALSE(Highlight(vehicle::Side::Left));
}

TEST_F(IndicatorRun, WithoutTutorialTheTimeScaleIsNeverTouched) {
  Load();
  check_->LeftTurn = true;
  MoveCar(kBeforeZone);
  Frames(2);
  MoveCar(kInZone);
  for (int frame = 0; frame < 100; ++frame) {
    Frames(1);
    ASSERT_EQ(Scale(), 1.0f);
  }
  EXPECT_FALSE(check_->Tutorial->activeSelf());
}

}  // namespace
}  // namespace game::testing
