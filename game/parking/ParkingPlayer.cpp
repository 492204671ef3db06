/*
 * Turns the car's contacts into lost health and feedback. Fatal zones empty the health at once and
 * collisions take a point each, with the shared counter and its slider changed side by side. The
 * first cause of failure is kept for Gameplay to read. Feedback switched on by CrashEffects is
 * cleared by a delayed noteOff, which also books the fine.
 */
#include "game/parking/ParkingPlayer.h"

#include "engine/core/Layers.h"
#include "engine/core/Registered.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Fields.h"
#include "game/core/Tags.h"
#include "game/parking/Gameplay.h"
#include "game/school/HealthBar.h"
#include "game/school/Player.h"

namespace game {

engine::Ref<ParkingPlayer> ParkingPlayer::Instance;

void ParkingPlayer::Reflect(engine::TypeBuilder<ParkingPlayer>& b) {
  engine::Field(b, "Interior", &ParkingPlayer::Interior);
  engine::Field(b, "Body", &ParkingPlayer::Body);
  b.Op("noteOff", &ParkingPlayer::noteOff);
}

void ParkingPlayer::Awake() {
  engine::RegisterInstance(Instance, *this);
}

void ParkingPlayer::Start() {
  carController =
      engine::Ref<vehicle::CarController>(gameObject().GetComponent<vehicle::CarController>());
  rb = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
  carController->SetEnabled(true);
}

void ParkingPlayer::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& zone = other.gameObject();
  if (zone.CompareTag(tags::kFail)) EmptyHealth();
  // Tested apart from the tag, so a fire zone that also carries the fail tag runs both branches;
  // emptying the health twice changes nothing.
  if (zone.layer() == layers::kFire.index) {
    Player::Vibrate();
    EmptyHealth();
    Gameplay::Instance->warning->Play();
    CrashEffects();
  }
}

void ParkingPlayer::OnCollisionEnter(const engine::Collision& collision) {
  const int layer = collision.gameObject().layer();
  if (layer == layers::kObstacle.index) {
    Crash(*Gameplay::Instance->warning);
  } else if (layer == layers::kCar.index) {
    Crash(*Gameplay::Instance->alarm);
  }
}

void ParkingPlayer::EmptyHealth() {
  // The first cause stays: a fatal zone entered after crashes have used up the health still leaves
  // Crashes as the cause.
  if (failCause_ == RunController::FailCause::None)
    failCause_ = RunController::FailCause::FatalZone;
  HealthBar::instance->healthBar->SetValue(0.0f);
  HealthBar::health = 0;
}

void ParkingPlayer::Crash(engine::AudioSource& sound) {
  Player::Vibrate();
  engine::Slider& bar = *HealthBar::instance->healthBar;
  // Slider and counter are separate values and must drop together. With a health of 2, one crash
  // leaves 1, and the next reaches 0 and records the cause.
  bar.SetValue(bar.value() - 1.0f);
  --HealthBar::health;
  if (HealthBar::health <= 0 && failCause_ == RunController::FailCause::None) {
    failCause_ = RunController::FailCause::Crashes;
  }
  sound.Play();
  CrashEffects();
}

void ParkingPlayer::CrashEffects() {
  Gameplay& run = *Gameplay::Instance;
  const int face = random_.Range(0, 3);
  run.Emojis[face]->SetActive(true);
  run.BloodScreen->SetActive(true);
  Invoke(&ParkingPlayer::noteOff, kFeedbackSeconds);
}

void ParkingPlayer::noteOff() {
  Gameplay& run = *Gameplay::Instance;
  // A fire zone gets here too, through CrashEffects, so it costs the same fine as a crash.
  run.BookFine(-kCrashFine, gameObject());
  run.BloodScreen->SetActive(false);
  // The call is not told which face was shown, so it hides all four.
  for (int i = 0; i < 4; ++i) run.Emojis[i]->SetActive(false);
}

}  // namespace game
