/*
 * Drives the car through its on-screen controls, as a player would: simulated pointers, keys and a
 * gamepad trigger go in, and the input the car applies, the pedals' events and the car's tuning
 * are read back. The fixture adds a canvas to the car's scene, and Controls builds pedals, arrows
 * and a steering wheel on it at known screen positions. The tests cover how several sources share
 * one pedal, what happens when controls are hidden or disabled, the control modes, the dashboard
 * signal button and the saved tuning panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CarFixture.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "packages/vehicle/CustomizerPanel.h"
#include "packages/vehicle/DashboardButton.h"
#include "packages/vehicle/HoldButton.h"
#include "packages/vehicle/MobileControls.h"
#include "packages/vehicle/SteeringWheel.h"

namespace vehicle::testing {
namespace {

using engine::GameObject;
using engine::Vec2;

// The car on its road with an interface canvas over it.
class ControlsTest : public CarFixture {
 protected:
  // The base set-up comes first because the canvas is created in the scene that it loads.
  void SetUp() override {
    CarFixture::SetUp();
    canvas_ = &scene().CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }

  // A widget at a rectangle of the screen (pixels from the lower-left corner), hit-testable.
  GameObject& Widget(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject& object = scene().CreateObject(name, parent ? parent : canvas_);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // With anchors and pivot in the lower-left corner, a position is an offset from the parent's
    // corner. The groups sit at {0, 0}, so widgets inside them keep screen positions too: the gas
    // pedal at {1700, 100} has its centre at {1760, 160}.
    rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
    rect.SetPivot(Vec2::Zero());
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta({120.0f, 120.0f});
    // The image is what a pointer hits, which is why the groups below switch off its raycast
    // target.
    object.AddComponent<engine::Image>();
    return object;
  }
  HoldButton& Hold(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    return Widget(name, at, parent).AddComponent<HoldButton>();
  }

  // Pedals, arrows in their own group, a wheel in its own group.
  MobileControls& Controls() {
    GameObject& root = Widget("Controls", {0, 0});
    root.GetComponent<engine::RectTransform>()->SetSizeDelta({1920, 1080});
    // The root covers the whole 1920 by 1080 screen, so as a target it could take presses meant
    // for the widgets.
    root.GetComponent<engine::Image>()->SetRaycastTarget(false);
    GameObject& arrows = Widget("Arrows", {0, 0}, &root);
    // The groups keep the 120 by 120 box at the corner, which overlaps the left arrow from {100,
    // 100} to {120, 120}. As targets they could catch a press there.
    arrows.GetComponent<engine::Image>()->SetRaycastTarget(false);
    GameObject& wheelGroup = Widget("WheelGroup", {0, 0}, &root);
    wheelGroup.GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto& controls = root.AddComponent<MobileControls>();
    controls.gasButton = Hold("Gas", {1700, 100}, &root);
    controls.brakeButton = Hold("Brake", {1500, 100}, &root);
    controls.leftButton = Hold("Left", {100, 100}, &arrows);
    controls.rightButton = Hold("Right", {300, 100}, &arrows);
    controls.steeringWheel = Widget("Wheel", {100, 300}, &wheelGroup).AddComponent<SteeringWheel>();
    controls.arrowParts = &arrows;
    controls.wheelParts = &wheelGroup;
    return controls;
  }

  Vec2 Centre(const GameObject& object) { return engine::UiDriver::CenterOf(object); }

  // What the pedal tells of its presses and releases, in order.
  const std::vector<std::string>& Heard(HoldButton& pedal) {
    // The listeners append to one list shared by the fixture, so call this once per test and for
    // one pedal. The returned reference is live: it shows later events without another call.
    pedal.onPress.AddListener([this] { heard_.push_back("press"); });
    pedal.onRelease.AddListener([this] { heard_.push_back("release"); });
    return heard_;
  }

  // Built from the engine in the base class, which C++ constructs before the members declared
  // here.
  engine::UiDriver driver_{engine_};
  GameObject* canvas_ = nullptr;
  std::vector<std::string> heard_;
};

TEST_F(ControlsTest, HoldingTheOnScreenPedalDrivesAndLettingGoStopsDriving) {
  MobileControls& controls = Controls();
  driver_.Press(Centre(controls.gasButton->gameObject()));
  // Long enough for the pedal to travel all the way and for the car to gather speed.
  Seconds(3.0);
  EXPECT_GT(car_->AppliedInput().throttle, 0.99f);
  EXPECT_GT(car_->CurrentSpeed(), 20.0f);
  driver_.Release(Centre(controls.gasButton->gameObject()));
  Seconds(0.5);
  EXPECT_EQ(car_->AppliedInput().throttle, 0.0f);
}

TEST_F(ControlsTest, APedalTellsItsPressAndReleaseOnceEachAndLetsGoWhenHidden) {
  MobileControls& controls = Controls();
  HoldButton& gas = *controls.gasButton;
  const std::vector<std::string>& heard = Heard(gas);
  const Vec2 at = Centre(gas.gameObject());
  driver_.Press(at);
  // The pedal is already down, so this second pointer must not add a second "press" to the list.
  driver_.Press(at, 0);  // a finger joins the mouse on the same pedal
  driver_.Release(at, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));
  driver_.Press(at);
  // Hiding the pedal has to release it by itself, as no pointer is lifted here. The check follows
  // with no time run in between, so the release must come from the hiding and not from a later
  // frame.
  gas.gameObject().SetActive(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"press", "release", "press", "release"}));
}

TEST_F(ControlsTest, AKeyAndAFingerOnOnePedalMakeOnePressReleasedWhenTheLastLetsGo) {
  MobileControls& controls = Controls();
  HoldButton& gas = *controls.gasButton;
  const std::vector<std::string>& heard = Heard(gas);
  const Vec2 at = Centre(gas.gameObject());
  engine::Input::FeedKeyDown(engine::Key::UpArrow);
  // Gives the controls some frames in which to notice the key.
  Seconds(0.1);
  EXPECT_FALSE(gas.held()) << "how far the pedal goes stays the key's own";
  driver_.Press(at);
  // The key goes up while the finger is still down. A pedal that followed the key alone would
  // announce a release here and then have nothing left to say when the finger lifts.
  engine::Input::FeedKeyUp(engine::Key::UpArrow);
  Seconds(0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"press"})) << "the finger still holds it";
  driver_.Release(at);
  EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));

  // Held by the key when the controls go away: the pedal lets go, and takes the key back after.
  engine::Input::FeedKeyDown(engine::Key::UpArrow);
  Seconds(0.1);
  // Off and on again with no frame in between, while the key stays down. The hiding must add a
  // release, the next frames a new press because the key is still held, and the key going up the
  // last release.
  controls.gameObject().SetActive(false);
  controls.gameObject().SetActive(true);
  Seconds(0.1);
  engine::Input::FeedKeyUp(engine::Key::UpArrow);
  Seconds(0.1);
  // The first pair belongs to the key and finger together, the second to the key until the
  // controls were hidden, and the third to the key after they came back.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"press", "release", "press", "release", "press", "release"}));
}

// Switched off, the controls no longer follow the keys: a pedal a key holds lets go then, as it
// does when a finger holds it and the pedal goes, and the key works it again once they are back.
TEST_F(ControlsTest, ControlsSwitchedOffLetGoOfThePedalsTheKeysHold) {
  MobileControls& controls = Controls();
  const std::vector<std::string>& gas = Heard(*controls.gasButton);
  engine::Input::FeedKeyDown(engine::Key::UpArrow);
  Seconds(0.1);
  ASSERT_EQ(gas, (std::vector<std::string>{"press"}));
  // The release is expected at once, before time runs on, since disabled controls would get no
  // later chance to see the key go up.
  controls.SetEnabled(false);
  EXPECT_EQ(gas, (std::vector<std::string>{"press", "release"}));
  // The key is still down through this wait. If the disabled controls went on following it, an
  // extra "press" would appear in the final list.
  Seconds(0.1);
  controls.SetEnabled(true);
  Seconds(0.1);
  engine::Input::FeedKeyUp(engine::Key::UpArrow);
  Seconds(0.1);
  EXPECT_EQ(gas, (std::vector<std::string>{"press", "release", "press", "release"}));
}

TEST_F(ControlsTest, APadTriggerPressesItsPedalOnlyWhenPulled) {
  MobileControls& controls = Controls();
  const std::vector<std::string>& gas = Heard(*controls.gasButton);
  // The 0.03 case stands for a trigger that does not return fully to zero; the threshold lies
  // somewhere between it and 0.3.
  const struct {
    float trigger;
    bool pressed;
  } cases[] = {{0.0f, false}, {0.03f, false}, {0.3f, true}, {1.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    engine::Input::FeedGamepadAxis(engine::GamepadAxis::RightTrigger, c.trigger);
    Seconds(0.1);
    // Presses and releases alternate, so an odd number of events means the pedal is down at this
    // moment.
    EXPECT_EQ(gas.size() % 2 == 1, c.pressed) << "a worn trigger at rest presses nothing";
    // Back to zero so the pedal is up and the event count even before the next case.
    engine::Input::FeedGamepadAxis(engine::GamepadAxis::RightTrigger, 0.0f);
    Seconds(0.1);
  }
}

TEST_F(ControlsTest, EachModeShowsItsOwnPartsAndSteersWithThem) {
  MobileControls& controls = Controls();
  ControlSettings::SetMode(ControlMode::Arrows);
  Seconds(0.1);
  EXPECT_TRUE(controls.arrowParts->activeSelf());
  EXPECT_FALSE(controls.wheelParts->activeSelf());
  driver_.Press(Centre(controls.rightButton->gameObject()));
  // The steering builds up over time while the arrow is held, so it needs a moment to reach full.
  Seconds(0.5);
  EXPECT_GT(car_->AppliedInput().steer, 0.99f);
  driver_.Release(Centre(controls.rightButton->gameObject()));

  ControlSettings::SetMode(ControlMode::SteeringWheel);
  Seconds(0.1);
  EXPECT_FALSE(controls.arrowParts->activeSelf());
  EXPECT_TRUE(controls.wheelParts->activeSelf());
  // A quarter turn clockwise from the top of the wheel to its right side.
  const Vec2 middle = Centre(controls.steeringWheel->gameObject());
  // The radius of 50 keeps the drag inside the widget, whose half width is 60.
  driver_.Press(middle + Vec2{0.0f, 50.0f});
  // Nine moves of 10 degrees, like a finger sliding round the rim. Sine for x and cosine for y
  // start the angle at the top and run it clockwise: the last move ends at {50, 0} from the
  // middle, a turn of 90 degrees.
  for (int i = 1; i <= 9; ++i) {
    const float angle = engine::kDeg2Rad * 10.0f * static_cast<float>(i);
    driver_.MoveTo(middle + Vec2{std::sin(angle) * 50.0f, std::cos(angle) * 50.0f});
  }
  EXPECT_NEAR(controls.steeringWheel->angle(), 90.0f, 2.0f);
  EXPECT_GT(car_->AppliedInput().steer, 0.25f) << "a third of the way to full lock";
  driver_.Release(middle + Vec2{50.0f, 0.0f});
  // Time for the released wheel to turn back to the middle.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(controls.steeringWheel->angle(), 0.0f) << "springs back when let go";
}

TEST_F(ControlsTest, TutorialControlsKeepTheSceneLayoutAndStillDrive) {
  MobileControls& controls = Controls();
  controls.Tutorial = true;
  // This mode hides the arrows in the previous test, so seeing both groups active below shows that
  // the tutorial flag overrides it.
  ControlSettings::SetMode(ControlMode::SteeringWheel);
  Seconds(0.1);
  EXPECT_TRUE(controls.arrowParts->activeSelf()) << "the wheel mode did not hide the arrows";
  EXPECT_TRUE(controls.wheelParts->activeSelf());
  driver_.Press(Centre(controls.leftButton->gameObject()));
  Seconds(0.5);
  // The left arrow still steers to full lock although the selected mode is the wheel.
  EXPECT_LT(car_->AppliedInput().steer, -0.99f);
  driver_.Release(Centre(controls.leftButton->gameObject()));
}

TEST_F(ControlsTest, DisabledControlsGiveNoInput) {
  MobileControls& controls = Controls();
  controls.SetEnabled(false);
  // A real press on the pedal, so that the zero throttle below comes from the disabled controls
  // and not from a lack of input.
  driver_.Press(Centre(controls.gasButton->gameObject()));
  Seconds(1.0);
  EXPECT_EQ(car_->AppliedInput().throttle, 0.0f);
  EXPECT_LT(car_->CurrentSpeed(), 1.0f);
}

TEST_F(ControlsTest, TheDashboardButtonTogglesItsSideOfTheSignalsLikeATap) {
  GameObject& left = Widget("LeftIndicator", {800, 900});
  // Counts the calls of an ordinary listener added before the dashboard button, to show that the
  // two work side by side on one click.
  int bound = 0;
  left.AddComponent<engine::Button>().onClick.AddListener([&bound] { ++bound; });
  auto& dashboard = left.AddComponent<DashboardButton>();
  dashboard.side = Side::Left;
  Seconds(0.1);

  driver_.ClickObject(left);
  EXPECT_TRUE(car_->SignalOn(Side::Left));
  EXPECT_FALSE(car_->SignalOn(Side::Right));
  EXPECT_EQ(bound, 1) << "the button's own listeners still run";
  // Calls the toggle directly, without a pointer. It must switch the signal off just as a second
  // tap would.
  dashboard.Click();  // what a rule check does on the player's behalf
  EXPECT_FALSE(car_->SignalOn(Side::Left));
  driver_.ClickObject(left);
  EXPECT_TRUE(car_->SignalOn(Side::Left));
}

TEST_F(ControlsTest, TheInPlayPanelLoadsTheSavedTuningAfterOneSecondClampedToItsSliders) {
  // The saved names match the sliders made below. 0.35 and -5 lie within their sliders' ranges,
  // while 0.9 and 20 must come out as 0.4 and 10.
  engine::Prefs::SetFloat("FS", 0.35f);
  engine::Prefs::SetFloat("RS", 0.9f);  // beyond the slider: its top
  engine::Prefs::SetFloat("FC", -5.0f);
  engine::Prefs::SetFloat("RC", 20.0f);  // beyond the slider: its top
  GameObject& panelObject = scene().CreateObject("Customizer");
  auto slider = [&](const char* name, float lo, float hi) {
    auto& one = Widget(name, {0, 0}, &panelObject).AddComponent<engine::Slider>();
    one.SetMinValue(lo);
    one.SetMaxValue(hi);
    // Sets the starting value without telling listeners, so that building the slider cannot be
    // taken for a player moving it.
    one.SetValueWithoutNotify(lo);
    return &one;
  };
  auto& panel = panelObject.AddComponent<CustomizerPanel>();
  panel.frontSuspension = slider("FS", 0.1f, 0.4f);
  panel.rearSuspension = slider("RS", 0.1f, 0.4f);
  panel.frontCamber = slider("FC", -10.0f, 10.0f);
  panel.rearCamber = slider("RC", -10.0f, 10.0f);
  panel.inPlay = true;
  // Stops just short of the one-second delay, so the car must still have its stock 0.2. The next
  // 0.2 s takes the total to 1.1 s and past it.
  Seconds(0.9);
  EXPECT_FLOAT_EQ(car_->SuspensionDistance(Axle::Front), 0.2f) << "not yet";
  Seconds(0.2);
  EXPECT_FLOAT_EQ(car_->SuspensionDistance(Axle::Front), 0.35f);
  EXPECT_FLOAT_EQ(car_->SuspensionDistance(Axle::Rear), 0.4f);
  EXPECT_FLOAT_EQ(car_->Camber(Axle::Front), -5.0f);
  EXPECT_FLOAT_EQ(car_->Camber(Axle::Rear), 10.0f);
  // The slider itself must show the clamped value, so what the player sees agrees with the car.
  EXPECT_FLOAT_EQ(panel.rearSuspension->value(), 0.4f);

  // Moving a slider in play retunes the car at once.
  panel.frontCamber->SetValue(2.0f);
  // No time has run since the slider moved, so the change must reach the car through the slider's
  // own notification.
  EXPECT_FLOAT_EQ(car_->Camber(Axle::Front), 2.0f);
}

TEST_F(ControlsTest, APanelNotMarkedInPlayIgnoresTheSavedTuning) {
  engine::Prefs::SetFloat("FS", 0.35f);
  GameObject& panelObject = scene().CreateObject("Customizer");
  auto& panel = panelObject.AddComponent<CustomizerPanel>();
  auto& front = Widget("FS", {0, 0}, &panelObject).AddComponent<engine::Slider>();
  // The top of 0.4 leaves the saved 0.35 in range, so a panel that did load it would move the
  // slider and fail the check on its value.
  front.SetMaxValue(0.4f);
  panel.frontSuspension = &front;
  // Twice the delay after which a panel in play would have loaded the tuning.
  Seconds(2.0);
  EXPECT_FLOAT_EQ(car_->SuspensionDistance(Axle::Front), 0.2f);
  EXPECT_FLOAT_EQ(front.value(), 0.0f);
}

}  // namespace
}  // namespace vehicle::testing
