/*
 * Drives the orbiting showroom camera through a small scene built in code and checks its pose,
 * pitch limits, idle turn and the moment a drag ends. A test first chooses touch or mouse on the
 * recording device, then calls Open, which loads the scene and runs one frame, and then feeds
 * pointer input through the driver. Results are read from the component's yaw, pitch and position.
 * The drag flag is static, so set-up and tear-down both clear it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingDevice.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiDriver.h"
#include "game/garage/CameraRotate.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A showroom: the car's point one unit up, and the camera that orbits it. Touch or mouse as the
// test says.
class Showroom : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    CameraRotate::isDrag = false;
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    CameraRotate::isDrag = false;
    engine::Log::SetEcho(true);
  }

  // Opens the showroom with the camera at this start pitch and runs its first frame.
  void Open(float startPitch, float rotationSpeed = 0.0f, bool withTarget = true) {
    // The arguments are copied into the builder, so it does not depend on Open's own variables;
    // orbit_ is filled in when the scene is built.
    engine_.Scenes().RegisterBuilder("Showroom", [=, this](engine::Scene& scene) {
      engine::GameObject& target = scene.CreateObject("Car");
      target.transform().SetPosition({0.0f, 1.0f, 0.0f});
      engine::GameObject& camera = scene.CreateObject("Camera");
      camera.transform().SetRotation(engine::Quat::Euler(startPitch, 0.0f, 0.0f));
      // This lies about 5.4 units from the car's point (2 up, 5 back), not on the 10-unit orbit,
      // so a test can tell whether the component moved the camera.
      camera.transform().SetPosition({0.0f, 3.0f, -5.0f});
      orbit_ = &camera.AddComponent<CameraRotate>();
      if (withTarget) orbit_->target = &target.transform();
      orbit_->rotationSpeed = rotationSpeed;
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Showroom"));
    engine_.Frame(kFrame);
  }
  engine::Vec3 CameraPosition() { return orbit_->transform().position(); }
  // Matches part of a line at whatever level it was logged.
  bool Logged(const std::string& text) {
    for (const auto& line : engine::Log::Captured()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // A plain pointer kept for SetMobile; scopedDevice_ owns the object. The declaration order
  // matters: the device must exist before scopedDevice_ wraps it, and the engine before the driver
  // that refers to it. Destruction runs the other way, so the engine goes before the device.
  engine::RecordingDevice* device_ = new engine::RecordingDevice();
  engine::ScopedDevice scopedDevice_{std::unique_ptr<engine::DeviceServices>(device_)};
  engine::Engine engine_;
  engine::UiDriver driver_{engine_, kFrame};
  CameraRotate* orbit_ = nullptr;
};

TEST_F(Showroom, TheCameraStartsOnItsOrbitLookingAtTheCar) {
  Open(30.0f);
  const engine::Vec3 target{0.0f, 1.0f, 0.0f};
  const engine::Vec3 offset = CameraPosition() - target;
  EXPECT_NEAR(offset.Magnitude(), 10.0f, 1e-4f);
  // Both vectors have length 1, so a dot product of 1 means the camera looks straight at the car's
  // point.
  const engine::Vec3 towards = (target - CameraPosition()).Normalized();
  EXPECT_NEAR(engine::Vec3::Dot(orbit_->transform().Forward(), towards), 1.0f, 1e-5f);
  EXPECT_NEAR(orbit_->pitch(), 30.0f, 1e-3f);
}

struct StartPitch {
  float placed;
  float afterFirstFrame;
};

void PrintTo(const StartPitch& c, std::ostream* os) {
  *os << "placed at " << c.placed;
}

class ShowroomStartPitch : public Showroom, public ::testing::WithParamInterface<StartPitch> {};

// The placed angle goes into a rotation and is read back as an Euler angle. So -10 returns as 350
// and is cut to 80, although a drag may take the pitch as low as -20.
TEST_P(ShowroomStartPitch, TheFirstLateStepClampsThePitchReadAsAnAngleFrom0To360) {
  Open(GetParam().placed);
  EXPECT_NEAR(orbit_->pitch(), GetParam().afterFirstFrame, 1e-3f);
  EXPECT_NEAR(orbit_->transform().eulerAngles().x, GetParam().afterFirstFrame, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, ShowroomStartPitch,
                         ::testing::Values(StartPitch{30.0f, 30.0f}, StartPitch{85.0f, 80.0f},
                                           // Looking slightly up reads as 350: the upper limit.
                                           StartPitch{-10.0f, 80.0f}, StartPitch{0.0f, 0.0f}));

// One long drag with the mouse or a finger, and the pitch it must stop at. Dragging up lowers the
// pitch towards -20; dragging down raises it towards 80.
struct PitchDrag {
  const char* name;
  bool touch;
  float upwards;  // screen pixels, y up
  float limit;
};

void PrintTo(const PitchDrag& c, std::ostream* os) {
  *os << c.name;
}

class ShowroomPitchDrag : public Showroom, public ::testing::WithParamInterface<PitchDrag> {};

TEST_P(ShowroomPitchDrag, DraggingFarUpOrDownStopsAtAPitchLimit) {
  const PitchDrag& c = GetParam();
  device_->SetMobile(c.touch);
  Open(30.0f);
  const int pointer = c.touch ? 0 : engine::kMouseLeft;
  // From near the edge the drag runs across the screen.
  const float fromY = c.upwards > 0 ? 60.0f : 660.0f;
  // An upward drag runs from y 60 to 660 and a downward one from 660 to 60, with 100 pixels
  // sideways in both, so pitch and yaw are exercised together.
  driver_.Drag({600, fromY}, {700, fromY + c.upwards}, 20, pointer);
  EXPECT_FLOAT_EQ(orbit_->pitch(), c.limit);
  // The yaw followed the sideways part of the drag.
  EXPECT_GT(orbit_->yaw(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Limits, ShowroomPitchDrag,
                         ::testing::Values(PitchDrag{"MouseUp", false, 600.0f, -20.0f},
                                           PitchDrag{"MouseDown", false, -600.0f, 80.0f},
                                           PitchDrag{"FingerUp", true, 600.0f, -20.0f},
                                           PitchDrag{"FingerDown", true, -600.0f, 80.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Release {
  const char* name;
  engine::Vec2 moved;
  // Whether the drag flag is still set right after the release, before another frame has run.
  bool followsJustAfter;
};

void PrintTo(const Release& c, std::ostream* os) {
  *os << c.name;
}

class ShowroomRelease : public Showroom, public ::testing::WithParamInterface<Release> {};

// A drag outlasts its release when both axes moved far enough. Sideways has 3 pixels on its short
// axis and Upwards has 4, so both end at once; 5 by 5 is enough to linger.
TEST_P(ShowroomRelease, ATapOrAOneAxisMoveEndsAtOnceALongerDragAMomentAfterRelease) {
  const Release& c = GetParam();
  Open(30.0f);
  const engine::Vec2 from{640, 300};
  driver_.Press(from);
  // A tap sends no move at all, so it tests a press and release alone.
  if (c.moved.x != 0.0f || c.moved.y != 0.0f) driver_.MoveTo(from + c.moved);
  driver_.Release(from + c.moved);
  EXPECT_EQ(CameraRotate::isDrag, c.followsJustAfter);
  // The check after the release comes every 0.02 s.
  for (int frame = 0; frame < 3; ++frame) driver_.Frame();
  // Three frames at 60 per second take 0.05 s, which leaves room for two checks 0.02 s apart.
  EXPECT_FALSE(CameraRotate::isDrag);
}

INSTANTIATE_TEST_SUITE_P(Releases, ShowroomRelease,
                         ::testing::Values(Release{"Tap", {0, 0}, false},
                                           Release{"Sideways", {80, 3}, false},
                                           Release{"Upwards", {4, 80}, false},
                                           Release{"Diagonal", {60, 40}, true},
                                           Release{"JustFivePixelsEachWay", {5, 5}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showroom, ASecondFingerEndsTheDrag) {
  device_->SetMobile(true);
  Open(30.0f);
  driver_.Press({600, 300}, 0);
  driver_.MoveTo({640, 330}, 0);
  // Without this the test could pass on a drag that had never begun.
  ASSERT_TRUE(CameraRotate::isDrag);
  driver_.Press({900, 500}, 1);
  EXPECT_FALSE(CameraRotate::isDrag);
}

// A rotation speed set on the component and the turn it must give; the sign sets the direction.
struct IdleTurn {
  float rotationSpeed;
  float degreesPerSecond;
};

class ShowroomIdleTurn : public Showroom, public ::testing::WithParamInterface<IdleTurn> {};

TEST_P(ShowroomIdleTurn, NobodyDraggingTheCameraTurnsByItsRotationSpeed) {
  Open(30.0f, GetParam().rotationSpeed);
  const float start = orbit_->yaw();
  const engine::Vec3 from = CameraPosition();
  engine_.RunFor(1.0, kFrame);
  EXPECT_NEAR(orbit_->yaw() - start, GetParam().degreesPerSecond, 0.1f);
  // At speed 0 the position is compared exactly, so placing the camera on its orbit again each
  // frame must not let it drift.
  if (GetParam().rotationSpeed == 0.0f) {
    EXPECT_EQ(CameraPosition(), from);
  }
  EXPECT_NEAR(orbit_->pitch(), 30.0f, 1e-3f);
}

// 250 (the yaw speed) × 0.02 degrees per second for each unit of rotation speed.
INSTANTIATE_TEST_SUITE_P(Speeds, ShowroomIdleTurn,
                         ::testing::Values(IdleTurn{0.0f, 0.0f}, IdleTurn{1.0f, 5.0f},
                                           IdleTurn{-2.0f, -10.0f}));

// The rotation speed is 1, so a camera with a target would turn here; this one must keep the exact
// position the builder gave it, both after the first frame and half a second later.
TEST_F(Showroom, WithoutATargetTheStartIsLoggedAndNothingMoves) {
  Open(30.0f, 1.0f, false);
  EXPECT_TRUE(Logged("CameraRotate"));
  EXPECT_EQ(CameraPosition(), (engine::Vec3{0.0f, 3.0f, -5.0f}));
  engine_.RunFor(0.5, kFrame);
  EXPECT_EQ(CameraPosition(), (engine::Vec3{0.0f, 3.0f, -5.0f}));
}

TEST_F(Showroom, ADragLeftWithoutAFingerIsLoggedAndTheCameraStays) {
  device_->SetMobile(true);
  Open(30.0f, 1.0f);
  // Cleared after Open, so the line found below comes from the frame with the stray drag.
  engine::Log::ClearCapture();
  const engine::Vec3 before = CameraPosition();
  // Set by hand while no finger is down. The idle turn at speed 1 must not run in that frame
  // either, hence the exact comparison of positions.
  CameraRotate::isDrag = true;
  engine_.Frame(kFrame);
  EXPECT_TRUE(Logged("CameraRotate"));
  EXPECT_EQ(CameraPosition(), before);
}

}  // namespace
}  // namespace game
