/*
 * Checks where the drive camera sits in each view, which car it follows, and that its view stays
 * smooth. The fixture puts one DriveCamera on the fixture's car and lets half a second run, so
 * each test starts from a settled third-person view. Tests then change the mode, the target or the
 * driver input, run the scene with Seconds or Drive, and compare transforms. Time must run after a
 * change before a position is read, because the camera moves as frames pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CarFixture.h"
#include "engine/core/Transform.h"
#include "packages/vehicle/DriveCamera.h"

namespace vehicle::testing {
namespace {

using engine::Vec3;

class DriveCameraTest : public CarFixture {
 protected:
  void SetUp() override {
    CarFixture::SetUp();
    camera_ = &scene().CreateObject("DriveCamera").AddComponent<DriveCamera>();
    camera_->SetTarget(car_);
    Seconds(0.5);
  }
  Vec3 Eye() { return camera_->transform().position(); }
  // The camera's position in the car's frame.
  Vec3 EyeInCar() { return car_->transform().InverseTransformPoint(Eye()); }

  DriveCamera* camera_ = nullptr;
};

TEST_F(DriveCameraTest, EachModePutsTheCameraWhereThatViewBelongs) {
  // In the car's frame z points forwards, so a chase position has a negative z close to the follow
  // distance.
  Vec3 behind = EyeInCar();
  EXPECT_NEAR(behind.z, -camera_->distance, 0.3f);
  EXPECT_GT(behind.y, 1.5f);
  EXPECT_GT(Vec3::Dot(camera_->transform().Forward(), car_->transform().Forward()), 0.9f);

  camera_->ChangeCamera();
  Seconds(0.1);
  EXPECT_EQ(camera_->mode, CameraMode::Cockpit);
  Vec3 seat = EyeInCar();
  EXPECT_LT(std::fabs(seat.x), 1.0f);
  EXPECT_LT(std::fabs(seat.z), 1.0f);
  EXPECT_NEAR(seat.y, car_->driverEye.y, 0.05f);

  camera_->ChangeCamera();
  Seconds(0.1);
  EXPECT_EQ(camera_->mode, CameraMode::TopDown);
  EXPECT_NEAR(Eye().y - car_->transform().position().y, camera_->topHeight, 0.05f);
  EXPECT_LT(camera_->transform().Forward().y, -0.99f);
  EXPECT_GT(Vec3::Dot(camera_->transform().Up(), car_->transform().Forward()), 0.99f)
      << "the car's nose points up the screen";

  // The third change closes the cycle: third person, cockpit, top-down, third person. No time runs
  // here, so the mode must switch within the call itself.
  camera_->ChangeCamera();
  EXPECT_EQ(camera_->mode, CameraMode::ThirdPerson);
}

TEST_F(DriveCameraTest, WithNoTargetItFindsThePlayersCarUnlessToldToFollowNothing) {
  DriveCamera& fresh = scene().CreateObject("LevelCamera").AddComponent<DriveCamera>();
  Seconds(0.2);
  EXPECT_EQ(fresh.target.TryGet(), car_) << "the level's car is made at start-up";
  fresh.SetTarget(nullptr);
  // Taken right after the target is cleared, with no frame between, so a camera that searched for
  // the car again would show up as a move or as a non-null target.
  const Vec3 parked = fresh.transform().position();
  Seconds(0.2);
  EXPECT_EQ(fresh.target.TryGet(), nullptr);
  EXPECT_EQ(fresh.transform().position(), parked);
}

TEST_F(DriveCameraTest, FollowsTheCarWhereItIsDrawnSoItMovesEvenlyEveryFrame) {
  DriverInput cruise;
  cruise.throttle = 0.6f;
  car_->SetExternalInput(cruise);
  Seconds(4.0);
  car_->SetExternalInput(DriverInput{});  // coast: nearly even speed
  Seconds(0.5);
  // 60 frames a second against 50 physics steps: some frames have no step and some two.
  std::vector<float> drawnSteps;
  std::vector<float> bodySteps;
  Vec3 lastDrawn = car_->DrawnPosition();
  Vec3 lastBody = car_->transform().position();
  for (int i = 0; i < 30; ++i) {
    Seconds(1.0 / 60.0);
    drawnSteps.push_back(Vec3::Distance(car_->DrawnPosition(), lastDrawn));
    bodySteps.push_back(Vec3::Distance(car_->transform().position(), lastBody));
    lastDrawn = car_->DrawnPosition();
    lastBody = car_->transform().position();
  }
  auto spread = [](const std::vector<float>& steps) {
    auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    // The floor of 1e-6 avoids dividing by zero: 30 frames at 60 a second cover only about 25
    // physics steps, so some body distances are zero and the ratio becomes huge.
    return *hi / std::max(*lo, 1e-6f);
  };
  EXPECT_GT(spread(bodySteps), 1.9f) << "the body itself moves in uneven hops";
  EXPECT_LT(spread(drawnSteps), 1.15f) << "what is drawn moves evenly";
  // The model is drawn where the camera looks, and the camera keeps its place behind it.
  const Vec3 model = car_->model->transform().position();
  EXPECT_LT(Vec3::Distance(model, car_->DrawnPosition()), 1e-3f);
}

TEST_F(DriveCameraTest, WithNoCarToFollowTheCameraStaysPut) {
  camera_->SetTarget(nullptr);
  const Vec3 before = Eye();
  Drive(1.0f, 0.0f, 0.0f, 2.0);
  EXPECT_EQ(Eye(), before);
}

}  // namespace
}  // namespace vehicle::testing
