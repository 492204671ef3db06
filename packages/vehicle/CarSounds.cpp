/*
 * Turns the car's motion and driver input into sound on three audio sources. Each running frame,
 * Update measures deceleration and sideways slide, asks Levels for the target loudness and pitch,
 * and eases the remembered volumes towards those targets before handing them to the engine and
 * tyre loops. The third source plays one-shots: indicator sounds when a lamp changes, and crashes
 * reported by OnCollisionEnter. Start, OnEnable and OnDisable start and stop the loops, while a
 * frame with no elapsed time pauses them.
 */
#include "packages/vehicle/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

namespace {

// Per-second rates at which the heard levels catch up with the car: the engine swells with the
// throttle in a moment, the squeal bites at once and dies away a little slower.
constexpr float kEngineFollow = 8.0f;
constexpr float kTyreAttack = 20.0f;
constexpr float kTyreRelease = 6.0f;
// Below these forward speeds (m/s) a hard stop or a pulled handbrake makes no squeal.
constexpr float kBrakeSquealSpeed = 3.0f;
constexpr float kHandbrakeSquealSpeed = 4.0f;
constexpr float kCrashCooldown = 0.25f;

// Closes rate * seconds of the gap: at rate 8 a 0.02 s frame covers 16% of it. The cap at 1 makes
// a long frame land on the target instead of overshooting.
float Towards(float value, float target, float rate, float seconds) {
  return value + (target - value) * std::min(1.0f, rate * seconds);
}

float Unit(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// Each cause of squeal gives 0 to 1 by how far it passes its threshold. With the default settings,
// braking at 8.25 m/s² gives (8.25 - 5.5) / 5.5 = 0.5, a handbrake pulled at 8 m/s gives (8 - 4) /
// 8 = 0.5, and a slide of 5 m/s gives 1.
CarSoundLevels CarSounds::Levels(float rpm, float throttle, float speed, float deceleration,
                                 float slide, bool handbrake) const {
  CarSoundLevels levels;
  // The floor of 1 under referenceRpm keeps the division defined when it is set to zero. At the
  // default 1200, 2400 rpm gives pitch 2.
  levels.enginePitch = std::clamp(rpm / std::max(1.0f, referenceRpm), 0.3f, 6.0f);
  levels.engineVolume = idleVolume + (fullThrottleVolume - idleVolume) * Unit(throttle);
  const float moving = std::fabs(speed);
  // A threshold of zero or less turns this cause off, which also avoids dividing by zero;
  // squealSlide works the same way below.
  const float braking = moving > kBrakeSquealSpeed && squealDeceleration > 0.0f
                            ? Unit((deceleration - squealDeceleration) / squealDeceleration)
                            : 0.0f;
  const float locked =
      handbrake ? Unit((moving - kHandbrakeSquealSpeed) / (2.0f * kHandbrakeSquealSpeed)) : 0.0f;
  const float sliding = squealSlide > 0.0f ? Unit((slide - squealSlide) / squealSlide) : 0.0f;
  // The strongest cause wins and they do not add up, so braking at 0.5 with a slide at 0.3 stays
  // 0.5, for a pitch of 1.025.
  const float amount = std::max({braking, locked, sliding});
  levels.tyreVolume = amount * tyreVolume;
  levels.tyrePitch = 0.9f + 0.25f * amount;
  return levels;
}

// Looks the controller up only while no live one is remembered, so one that is added later or
// replaced is still found.
CarController* CarSounds::Car() {
  if (!car_.IsAlive()) {
    CarController* found = gameObject().GetComponent<CarController>();
    if (found == nullptr) return nullptr;
    car_ = engine::Ref<CarController>(found);
  }
  return car_.TryGet();
}

// A loop already playing is left to run on. The volumes come from the smoothed levels kept in the
// fields, not from the sources' own settings.
void CarSounds::StartLoops() {
  for (engine::AudioSource* loop : {engineSource.TryGet(), tyreSource.TryGet()}) {
    if (loop == nullptr || !loop->IsActiveAndEnabled() || !loop->clip().IsAlive()) continue;
    loop->SetLoop(true);
    if (!loop->isPlaying()) loop->Play();
  }
  if (engine::AudioSource* tyres = tyreSource.TryGet()) tyres->SetVolume(tyreAmount_ * tyreVolume);
  if (engine::AudioSource* engine = engineSource.TryGet()) engine->SetVolume(engineVolume_);
}

void CarSounds::SetLoopsPaused(bool paused) {
  // Update calls this every frame, so the sources are touched only when the state changes.
  if (paused == paused_) return;
  paused_ = paused;
  for (engine::AudioSource* loop : {engineSource.TryGet(), tyreSource.TryGet()}) {
    if (loop == nullptr || !loop->IsActiveAndEnabled()) continue;
    if (paused) {
      loop->Pause();
    } else {
      loop->UnPause();
    }
  }
}

void CarSounds::Start() {
  started_ = true;
  StartLoops();
}

void CarSounds::OnEnable() {
  // A speed remembered from before the disable would read as a sudden stop: 20 m/s to 0 within
  // 0.02 s would count as 1000 m/s².
  haveLastSpeed_ = false;
  paused_ = false;
  // Start runs the loops the first time; later enables bring them back.
  if (started_) StartLoops();
}

void CarSounds::OnDisable() {
  for (engine::AudioSource* loop : {engineSource.TryGet(), tyreSource.TryGet()}) {
    if (loop != nullptr && loop->IsActiveAndEnabled()) loop->Stop();
  }
}

void CarSounds::Update() {
  const float seconds = engine::Time::DeltaTime();
  // A paused game holds the car's sound where it was; the music goes on by itself.
  SetLoopsPaused(!(seconds > 0.0f));
  // Leaving here also guarantees that seconds is above zero for the division below, and it holds
  // the crash cooldown during a pause.
  if (paused_) return;
  crashCooldown_ = std::max(0.0f, crashCooldown_ - seconds);

  CarController* car = Car();
  const bool driven = car != nullptr && car->IsActiveAndEnabled();
  CarSoundLevels target;
  // Without an active controller the targets stay at silence, so the sounds fade out through the
  // smoothing below.
  target.engineVolume = 0.0f;
  if (driven) {
    const float speed = car->ForwardSpeed();
    // Comparing magnitudes makes slowing down in reverse count as well. From 10 to 9.8 m/s in 0.02
    // s is 10 m/s²; speeding up gives a negative value, which Levels clamps to no squeal.
    const float deceleration =
        haveLastSpeed_ ? (std::fabs(lastSpeed_) - std::fabs(speed)) / seconds : 0.0f;
    lastSpeed_ = speed;
    haveLastSpeed_ = true;
    float slide = 0.0f;
    if (const engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>()) {
      slide = std::fabs(engine::Vec3::Dot(body->velocity(), transform().Right()));
    }
    const DriverInput& input = car->AppliedInput();
    target = Levels(car->EngineRpm(), input.throttle, speed, deceleration, slide, input.handbrake);
  }
  engineVolume_ = Towards(engineVolume_, target.engineVolume, kEngineFollow, seconds);
  // Dividing tyreVolume back out leaves the bare 0 to 1 amount, which is what gets smoothed and
  // what tyreAmount() reports; the volume is multiplied in again below.
  const float tyreTarget = tyreVolume > 0.0f ? target.tyreVolume / tyreVolume : 0.0f;
  tyreAmount_ = Towards(tyreAmount_, tyreTarget,
                        tyreTarget > tyreAmount_ ? kTyreAttack : kTyreRelease, seconds);
  if (engine::AudioSource* engine = engineSource.TryGet()) {
    engine->SetVolume(engineVolume_);
    // Pitch is set without smoothing, and is left alone when nobody drives so that the engine
    // fades out at its last pitch.
    if (driven) engine->SetPitch(target.enginePitch);
  }
  if (engine::AudioSource* tyres = tyreSource.TryGet()) {
    tyres->SetVolume(tyreAmount_ * tyreVolume);
    tyres->SetPitch(target.tyrePitch);
  }

  if (car == nullptr) return;
  // The indicator relay: a tick as the lamp lights, a softer tock as it goes out.
  engine::AudioSource* effects = effectSource.TryGet();
  // Each pair points at the field holding that lamp's last state, so a sound plays only on a
  // change. The state is stored even when no sound can play, which prevents a late tick. A lamp
  // that goes out because its signal was switched off makes no tock.
  for (auto [side, lamp] :
       {std::pair{Side::Left, &leftLamp_}, std::pair{Side::Right, &rightLamp_}}) {
    const bool lit = car->SignalLampLit(side);
    if (lit != *lamp && effects != nullptr && effects->IsActiveAndEnabled()) {
      if (lit && tick.IsAlive()) effects->PlayOneShot(tick);
      if (!lit && car->SignalOn(side) && tock.IsAlive()) effects->PlayOneShot(tock);
    }
    *lamp = lit;
  }
}

void CarSounds::OnCollisionEnter(const engine::Collision& collision) {
  const float speed = collision.relativeVelocity.Magnitude();
  if (speed < crashSpeed || crashCooldown_ > 0.0f || !crash.IsAlive()) return;
  engine::AudioSource* effects = effectSource.TryGet();
  if (effects == nullptr || !effects->IsActiveAndEnabled()) return;
  // The cooldown starts only once a crash is really going to sound, so a knock that was too soft
  // does not mute a harder one. The volume below is 0.35 + 2 / 12 = 0.52 at 2 m/s and reaches 1 at
  // 7.8 m/s.
  crashCooldown_ = kCrashCooldown;
  // A knock at walking pace is a bump; at town speeds the full crash.
  effects->PlayOneShot(crash, std::clamp(0.35f + speed / 12.0f, 0.35f, 1.0f));
}

void CarSounds::Reflect(engine::TypeBuilder<CarSounds>& builder) {
  engine::Field(builder, "engineSource", &CarSounds::engineSource);
  engine::Field(builder, "tyreSource", &CarSounds::tyreSource);
  engine::Field(builder, "effectSource", &CarSounds::effectSource);
  engine::Field(builder, "tick", &CarSounds::tick);
  engine::Field(builder, "tock", &CarSounds::tock);
  engine::Field(builder, "crash", &CarSounds::crash);
  engine::Field(builder, "referenceRpm", &CarSounds::referenceRpm);
  engine::Field(builder, "idleVolume", &CarSounds::idleVolume);
  engine::Field(builder, "fullThrottleVolume", &CarSounds::fullThrottleVolume);
  engine::Field(builder, "tyreVolume", &CarSounds::tyreVolume);
  engine::Field(builder, "squealDeceleration", &CarSounds::squealDeceleration);
  engine::Field(builder, "squealSlide", &CarSounds::squealSlide);
  engine::Field(builder, "crashSpeed", &CarSounds::crashSpeed);
}

}  // namespace vehicle
