#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiDriver.h"
#include "game/core/Selections.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/HoldButton.h"
#include "packages/vehicle/MobileControls.h"
#include "tests/app/lib/ShippedGame.h"

namespace app {
namespace {

using engine::Input;
using engine::Key;

// The shipped scenes driven once with a finger on the on-screen accelerator and once with the
// accelerator key: letting go must slow the car alike, since the pedal's release sets its drag.
struct PedalScene {
  const char* scene;
  float dragOffTheGas;
};

std::ostream& operator<<(std::ostream& out, const PedalScene& c) {
  return out << c.scene;
}

class PedalKeys : public ShippedGame<::testing::TestWithParam<PedalScene>> {
 protected:
  // Opens the scene with the controls in hand; returns the car.
  vehicle::CarController& Open() {
    game::MainMenuSelections::LevelNo = 1;  // a lesson without the tutorial
    game::MainMenuSelections::MissionNo = 0;
    EXPECT_TRUE(engine_.Scenes().LoadNow(GetParam().scene));
    engine_.RunFor(1.0, 0.02);
    driver_.PressKey(Key::Return);  // a lesson's engine starts on a key; missions ignore it
    engine_.RunFor(2.5, 0.02);
    vehicle::CarController* car = vehicle::CarController::ActivePlayer(*engine_.ActiveScene());
    EXPECT_NE(car, nullptr);
    return *car;
  }
  // The shown controls' accelerator (found active only).
  static engine::Vec2 Gas(const vehicle::CarController& car) {
    const auto* set = car.scene().FindComponent<vehicle::MobileControls>();
    EXPECT_NE(set, nullptr) << "no driving controls are shown";
    return set != nullptr ? engine::UiDriver::CenterOf(set->gasButton->gameObject())
                          : engine::Vec2{};
  }
  static float Drag(const vehicle::CarController& car) {
    return car.gameObject().GetComponent<engine::Rigidbody>()->drag();
  }

  engine::UiDriver driver_{engine_};
};

TEST_P(PedalKeys, TheKeyWorksTheAcceleratorAsAFingerDoes) {
  struct Run {
    float travelled;
    float dragWhileDriving;
    float dragAfter;
  };
  const auto drive = [&](bool byKey) {
    vehicle::CarController& car = Open();
    const engine::Vec3 start = car.transform().position();
    const engine::Vec2 gas = Gas(car);
    if (byKey) {
      Input::FeedKeyDown(Key::UpArrow);
    } else {
      driver_.Press(gas);
    }
    engine_.RunFor(1.0, 0.02);
    Run run{};
    run.dragWhileDriving = Drag(car);
    if (byKey) {
      Input::FeedKeyUp(Key::UpArrow);
    } else {
      driver_.Release(gas);
    }
    engine_.RunFor(3.0, 0.02);
    run.dragAfter = Drag(car);
    run.travelled = (car.transform().position() - start).Magnitude();
    return run;
  };
  const Run finger = drive(false);
  const Run key = drive(true);
  EXPECT_EQ(finger.dragWhileDriving, 0.0f);
  EXPECT_EQ(key.dragWhileDriving, 0.0f);
  EXPECT_EQ(finger.dragAfter, GetParam().dragOffTheGas);
  EXPECT_EQ(key.dragAfter, GetParam().dragOffTheGas);
  EXPECT_GT(finger.travelled, 2.0f);
  // The key's pedal travel ramps a little differently from a finger's; the roll-out is the same.
  EXPECT_NEAR(key.travelled, finger.travelled, 0.15f * finger.travelled);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PedalKeys,
                         ::testing::Values(PedalScene{"GamePlay", 0.5f},
                                           PedalScene{"Parking", 1.0f},
                                           PedalScene{"OneTouch", 1.0f}));

}  // namespace
}  // namespace app
