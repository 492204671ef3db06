/*
 * Turns the arrow a little towards its goal at each fixed step. Start takes the first goal from
 * Checkpoint::Instance; afterwards each checkpoint the car passes writes the next one into cam,
 * and FixedUpdate simply follows whatever cam holds.
 */
#include "game/school/ArrowFace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registered.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Fields.h"
#include "game/school/Checkpoint.h"

namespace game {

namespace {

// Below this distance the goal counts as reached and the arrow gets no direction to face.
constexpr float kNearGoal = 0.00001f;
// Rotations this close (|dot| above it) count as the same, so the arrow settles exactly.
constexpr float kSameRotation = 0.999999f;

}  // namespace

engine::Ref<ArrowFace> ArrowFace::Instance;

void ArrowFace::Reflect(engine::TypeBuilder<ArrowFace>& b) {
  engine::Field(b, "cam", &ArrowFace::cam);
  engine::Field(b, "rotationSpeed", &ArrowFace::rotationSpeed);
}

void ArrowFace::Start() {
  engine::RegisterInstance(Instance, *this);
  Checkpoint* first = Checkpoint::Instance.TryGet();
  if (first == nullptr) {
    engine::Log::Error(Describe() +
                       " found no first checkpoint of this level; it waits for a goal");
    // cam keeps what the scene gave it; if that is empty, FixedUpdate does nothing until a goal is
    // set.
    return;
  }
  cam = engine::Ref<engine::Transform>(first->transform());
}

void ArrowFace::FixedUpdate() {
  engine::Transform* goal = cam.TryGet();
  if (goal == nullptr) return;
  engine::Transform& arrow = transform();
  engine::Vec3 direction = goal->position() - arrow.position();
  const float distance = direction.Magnitude();
  direction = distance > kNearGoal ? direction / distance : engine::Vec3::Zero();
  targetRotation = engine::Quat::LookRotation(direction, engine::Vec3::Up());

  const engine::Quat current = arrow.rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos out of its domain.
  const float closeness = std::min(std::fabs(engine::Quat::Dot(current, targetRotation)), 1.0f);
  const float angle =
      closeness > kSameRotation ? 0.0f : 2.0f * std::acos(closeness) * engine::kRad2Deg;
  // Also keeps the division below from dividing by zero.
  if (angle == 0.0f) {
    arrow.SetRotation(targetRotation);
    return;
  }
  // The share of the remaining angle to turn now. At 5 degrees per second and a step of 0.02 s
  // that is 0.1 degrees: 0.01 of a 10 degree gap, while a 0.05 degree gap gives 2 and is capped at
  // 1.
  const float t = std::min(1.0f, rotationSpeed * engine::Time::DeltaTime() / angle);
  arrow.SetRotation(engine::Quat::SlerpUnclamped(current, targetRotation, t));
}

}  // namespace game
