/*
 * Turns the car's physics contacts into game consequences. Trigger zones are told apart by tag in
 * the Entered routine, while collisions count only against the traffic layer. Neither path ends
 * the run itself: they lower HealthBar::health and note the cause, and HealthBar's next fixed step
 * calls Fail.
 */
#include "game/school/Player.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registered.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Fields.h"
#include "game/core/Selections.h"
#include "game/core/Tags.h"
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/StartTutorial.h"

namespace game {

engine::Ref<Player> Player::Instance;

void Player::Reflect(engine::TypeBuilder<Player>& b) {
  engine::Field(b, "Interior", &Player::Interior);
  engine::Field(b, "Body", &Player::Body);
  engine::Field(b, "seatbelt", &Player::seatbelt);
}

void Player::Vibrate() {
  if (!SettingsSelections::Vibration) return;
  engine::Device::Current().Vibrate();
  engine::Log::Info("Vibrate");
}

void Player::Awake() {
  // GameManager::Start places the car through Instance right after creating it, so registering
  // cannot wait until Start.
  engine::RegisterInstance(Instance, *this);
}

void Player::Start() {
  carController =
      engine::Ref<vehicle::CarController>(gameObject().GetComponent<vehicle::CarController>());
  rb = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
  carController->SetEnabled(true);
  // The listener captures nothing and does nothing in a scene without a GameManager.
  carController->onSignalCancelled.AddListener([](vehicle::Side side) {
    if (GameManager* manager = GameManager::Instance.TryGet()) manager->IndicatorCancelled(side);
  });
}

void Player::OnTriggerEnter(engine::Collider& other) {
  // The routine may wait 2 seconds, longer than `other` is sure to stay valid, so it gets its own
  // Ref to the zone.
  StartRoutine(Entered(engine::Ref<engine::GameObject>(other.gameObject())));
}

engine::Routine Player::Entered(engine::Ref<engine::GameObject> zone) {
  if (zone->CompareTag(tags::kTutorial)) {
    StartTutorial::Instance->ButtonOn();
  } else if (zone->CompareTag(tags::kFail)) {
    // HealthBar sees only a count of 0, so the cause has to be noted here.
    NoteFailCause(FailCause::FatalZone);
    HealthBar::instance->healthBar->SetValue(0.0f);
    HealthBar::health = 0;
  } else if (zone->CompareTag(tags::kSeatBelt)) {
    if (!seatbelt) {
      engine::GameObject& fineObject = *GameManager::Instance->SeatbeltFine;
      fineObject.SetActive(true);
      // The belt counts as fastened from the fine on, so the belt button pressed while the
      // fine shows earns nothing.
      seatbelt = true;
      co_await engine::Seconds(2.0);
      fineObject.SetActive(false);
    }
    zone->SetActive(false);
  }
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject().layer() != layers::kTraffic.index) return;
  Vibrate();
  engine::Slider& bar = *HealthBar::instance->healthBar;
  // Slider and count are separate and must move together. From 1, a hit gives 0 and notes Crashes,
  // unless a fatal zone was noted first.
  bar.SetValue(bar.value() - 1.0f);
  --HealthBar::health;
  if (HealthBar::health <= 0) NoteFailCause(FailCause::Crashes);
}

}  // namespace game
