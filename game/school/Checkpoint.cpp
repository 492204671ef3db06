/*
 * Leads the car along the route goal by goal: passing a checkpoint activates Next, turns the guide
 * arrow to it and, after 2 seconds, hides the checkpoint.
 */
#include "game/school/Checkpoint.h"

#include "engine/core/Registered.h"
#include "engine/scene/Fields.h"
#include "game/school/ArrowFace.h"
#include "game/school/PlayerZone.h"

namespace game {

engine::Ref<Checkpoint> Checkpoint::Instance;

void Checkpoint::Reflect(engine::TypeBuilder<Checkpoint>& b) {
  engine::Field(b, "sound", &Checkpoint::sound);
  engine::Field(b, "Next", &Checkpoint::Next);
  b.Op("wait", &Checkpoint::wait);
}

void Checkpoint::Awake() {
  engine::RegisterInstance(Instance, *this);
  animator = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
  // The object stays active until wait() runs, so without passed_ a second entry in those 2
  // seconds would replay the sound and book another wait().
  if (!IsPlayerCar(other) || passed_) return;
  passed_ = true;
  sound->Play();
  Next->SetActive(true);
  animator->SetEnabled(true);
  ArrowFace::Instance->cam = engine::Ref<engine::Transform>(Next->transform());
  gameObject().GetChild(1).SetActive(true);
  Invoke(&Checkpoint::wait, 2.0);
}

void Checkpoint::wait() {
  gameObject().SetActive(false);
}

}  // namespace game
