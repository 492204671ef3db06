/*
 * Runs position and local rotation tweens as scene routines. Move and RotateLocal read the
 * starting value and pass it to Start, which stops a running tween of the same kind on that
 * transform and launches Steps. Steps then calls Apply once a frame until the time is up.
 * IsRunning and Kill work from the handle's target and routine.
 */
#include "packages/tween/Tween.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "packages/tween/Ease.h"

namespace tween {

TweenHandle Tween::Move(engine::Transform& transform, engine::Vec3 target, float seconds) {
  return Start(transform, Kind::Move, transform.position(), target, seconds);
}

TweenHandle Tween::RotateLocal(engine::Transform& transform, engine::Vec3 target, float seconds) {
  return Start(transform, Kind::RotateLocal, transform.localEulerAngles(), target, seconds);
}

bool Tween::IsRunning(const TweenHandle& handle) {
  engine::Transform* transform = handle.target.TryGet();
  if (transform == nullptr || !handle.routine.IsValid()) return false;
  return transform->scene().Routines().IsRunning(handle.routine);
}

void Tween::Kill(const TweenHandle& handle) {
  if (IsRunning(handle)) handle.target->scene().Routines().Stop(handle.routine);
}

TweenHandle Tween::Start(engine::Transform& transform, Kind kind, engine::Vec3 from,
                         engine::Vec3 to, float seconds) {
  engine::RoutineScheduler& routines = transform.scene().Routines();
  // One running tween of each kind per transform: the routine's name says which kind.
  const char* name = kind == Kind::Move ? "tween.Move" : "tween.RotateLocal";
  // The earlier tween stops wherever it had got to, and the new one sets out from that pose.
  routines.Stop(transform, name);
  // Negated so that NaN, like zero or less, jumps straight to the target without starting a
  // routine.
  if (!(seconds > 0.0f)) {
    Apply(transform, kind, from, to, 1.0f);
    return TweenHandle{transform, {}};
  }
  return TweenHandle{transform,
                     routines.Start(transform, name, Steps(transform, kind, from, to, seconds))};
}

engine::Routine Tween::Steps(engine::Ref<engine::Transform> transform, Kind kind, engine::Vec3 from,
                             engine::Vec3 to, float seconds) {
  double elapsed = 0.0;
  while (elapsed < seconds) {
    co_await engine::NextFrame();
    // The transform may have been destroyed during the wait, so it is looked up afresh each frame.
    engine::Transform* target = transform.TryGet();
    if (target == nullptr) co_return;
    elapsed += engine::Time::DeltaTime();
    const float eased = Ease::InOutSine(static_cast<float>(elapsed / seconds));
    // The last step passes exactly 1, which makes Apply set the target itself, free of rounding.
    Apply(*target, kind, from, to, elapsed >= seconds ? 1.0f : eased);
  }
}

void Tween::Apply(engine::Transform& transform, Kind kind, engine::Vec3 from, engine::Vec3 to,
                  float eased) {
  if (kind == Kind::Move) {
    transform.SetPosition(eased >= 1.0f ? to : engine::Vec3::LerpUnclamped(from, to, eased));
    return;
  }
  if (eased >= 1.0f) {
    transform.SetLocalEulerAngles(to);
    return;
  }
  // Each axis takes its own short way round, as the finish pose is given in Euler angles.
  const engine::Vec3 turn{engine::DeltaAngle(from.x, to.x), engine::DeltaAngle(from.y, to.y),
                          engine::DeltaAngle(from.z, to.z)};
  // From 350 to 10 degrees the turn is +20, so halfway gives 360, not 180.
  transform.SetLocalEulerAngles(from + turn * eased);
}

}  // namespace tween
