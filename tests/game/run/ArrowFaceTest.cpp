#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "game/school/ArrowFace.h"
#include "game/school/Checkpoint.h"

namespace game {
namespace {

constexpr double kStep = 0.02;  // one physics step per frame

// An arrow at the origin looking along +z and a first checkpoint 20 m away, `degrees` round
// to the right of where the arrow looks.
class ArrowTurning : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  void Open(bool withCheckpoint) {
    engine_.Scenes().RegisterBuilder("Level", [this, withCheckpoint](engine::Scene& scene) {
      if (withCheckpoint) {
        const float radians = GetParam() * engine::kDeg2Rad;
        goal_ = engine::Vec3{std::sin(radians), 0.0f, std::cos(radians)} * 20.0f;
        engine::GameObject& checkpoint = scene.CreateObject("Checkpoint");
        checkpoint.transform().SetPosition(goal_);
        checkpoint.AddComponent<Checkpoint>();
      }
      arrow_ = &scene.CreateObject("Arrow").AddComponent<ArrowFace>();
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Level"));
  }
  engine::Quat Facing() const { return engine::Quat::LookRotation(goal_ / goal_.Magnitude()); }
  float DegreesOff() const { return engine::Quat::Angle(arrow_->transform().rotation(), Facing()); }

  engine::Engine engine_;
  engine::Vec3 goal_;
  ArrowFace* arrow_ = nullptr;
};

TEST_P(ArrowTurning, TurnsAt5DegreesASecondAndSettlesExactlyOnTheGoal) {
  const float start = GetParam();
  Open(true);
  ASSERT_NEAR(DegreesOff(), start, 1e-3f);
  const float perStep = 5.0f * static_cast<float>(kStep);
  const int steps = static_cast<int>(start / perStep);
  float before = DegreesOff();
  for (int i = 0; i < steps - 2; ++i) {
    engine_.RunFrames(1, kStep);
    const float now = DegreesOff();
    // The half-angle arc cosine loses precision near the goal: a few thousandths of a degree.
    ASSERT_NEAR(before - now, perStep, 5e-3f) << "step " << i << " at " << now << " degrees";
    before = now;
  }
  // The last fraction of a step lands on the goal's rotation exactly, and stays there.
  engine_.RunFrames(4, kStep);
  const engine::Quat settled = arrow_->transform().rotation();
  const engine::Quat facing = Facing();
  EXPECT_EQ(settled.x, facing.x);
  EXPECT_EQ(settled.y, facing.y);
  EXPECT_EQ(settled.z, facing.z);
  EXPECT_EQ(settled.w, facing.w);
  engine_.RunFrames(50, kStep);
  EXPECT_EQ(arrow_->transform().rotation().y, facing.y);
}

INSTANTIATE_TEST_SUITE_P(Headings, ArrowTurning, ::testing::Values(30.0f, 90.0f, 170.0f),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param)) + "Degrees";
                         });

TEST_F(ArrowTurning, WithoutAFirstCheckpointTheArrowSaysSoAndWaits) {
  Checkpoint::Instance.Reset();
  goal_ = {0, 0, 1};
  Open(false);
  engine_.RunFrames(10, kStep);
  EXPECT_TRUE(engine::Log::Saw("found no first checkpoint", engine::LogLevel::Error));
  EXPECT_TRUE(arrow_->cam.IsEmpty());
  EXPECT_EQ(arrow_->transform().rotation().w, 1.0f);
}

}  // namespace
}  // namespace game
