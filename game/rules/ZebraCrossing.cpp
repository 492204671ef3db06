/*
 * Sets a crossing's pedestrians walking when the player's car enters and turns the outcome into a
 * reward or a fine. The flag character links the two: CharacterPassed clears it, and OnTriggerExit
 * fines only while it is still set. Either path books off(), which clears up and destroys the
 * object. Towards the town the crossing acts as a signal: Start hands it to the grid, and IsRed is
 * worked out afresh from the pedestrians at each call.
 */
#include "game/rules/ZebraCrossing.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/Fields.h"
#include "game/rules/Crossing.h"
#include "game/school/PlayerZone.h"
#include "packages/town/TownGrid.h"
#include "packages/traffic/TrafficManager.h"

namespace game {

void ZebraCrossing::Reflect(engine::TypeBuilder<ZebraCrossing>& b) {
  b.Inherit<TeachingPrompt>();
  engine::RequiredField(b, "reward", &ZebraCrossing::reward);
  engine::RequiredField(b, "fine", &ZebraCrossing::fine);
  engine::RequiredField(b, "tutorial", &ZebraCrossing::tutorial);
  engine::Field(b, "Characters", &ZebraCrossing::Characters);
  engine::Field(b, "character", &ZebraCrossing::character);
  engine::Field(b, "tutor", &ZebraCrossing::tutor);
  b.Op("CharacterPassed", &ZebraCrossing::CharacterPassed);
  b.Op("off", &ZebraCrossing::off);
}

void ZebraCrossing::Start() {
  for (const auto& person : Characters) {
    const engine::GameObject& walker = *person;
    const auto* crossing = walker.GetComponent<Crossing>();
    // A mismatch is logged and the loop goes on, so one start reports every pedestrian that is set
    // up wrongly.
    if (walker.GetComponent<engine::Animator>() == nullptr || crossing == nullptr ||
        crossing->cross.TryGet() != this) {
      engine::Log::Error(Describe() + ": " + walker.Path() +
                         " needs an Animator and a Crossing whose cross is this crossing");
    }
  }
  town::TownGrid* grid = scene().FindComponent<town::TownGrid>();
  if (grid == nullptr) return;
  traffic_ = grid->traffic;
  // Shares this component's lifetime without owning it: a crossing that has gone holds no one.
  const std::shared_ptr<const traffic::TrafficSignal> self(
      shared_from_this(), static_cast<const traffic::TrafficSignal*>(this));
  if (!grid->HoldAtZebra(transform().position(), transform().Forward(), self)) {
    engine::Log::Error(Describe() + " stands before no zebra crossing of the town: its cars " +
                       "will not wait for its people");
  }
}

bool ZebraCrossing::IsRed() const {
  for (const auto& person : Characters) {
    // An empty reference or a hidden pedestrian holds no one up, so the cars are free again once
    // off() has hidden the walkers.
    const engine::GameObject* walker = person.TryGet();
    const auto* crossing = walker ? walker->GetComponent<Crossing>() : nullptr;
    if (crossing && walker->activeInHierarchy() && crossing->OnTheWay()) return true;
  }
  return false;
}

bool ZebraCrossing::TownCarsPassing() const {
  const traffic::TrafficManager* town = traffic_.TryGet();
  // Without a town traffic_ stays empty and the answer is false, so pedestrians have no town cars
  // to wait for.
  return town != nullptr && town->Passing(*this);
}

void ZebraCrossing::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  if (tutor) Teach();
  for (const auto& person : Characters) {
    person->GetComponent<engine::Animator>()->SetBool("Walk", true);
  }
}

void ZebraCrossing::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  LeaveLine();
  // Cleared by CharacterPassed, or never set in the scene: leaving then costs nothing and books no
  // clean-up.
  if (!character) return;
  fine->SetActive(true);
  Invoke(&ZebraCrossing::off, kVerdictSeconds);
}

void ZebraCrossing::CharacterPassed() {
  Invoke(&ZebraCrossing::off, kVerdictSeconds);
  character = false;
  reward->SetActive(true);
}

void ZebraCrossing::off() {
  fine->SetActive(false);
  reward->SetActive(false);
  for (const auto& person : Characters) {
    // Someone the car ran down stays where they fell: their accident still has to end the run.
    const auto* crossing = person->GetComponent<Crossing>();
    if (crossing && crossing->hit) continue;
    person->SetActive(false);
  }
  // Must come before Destroy: a prompt that still holds the slow motion gives it up or hands it on
  // here, and without this the game could be left at a time scale of 0.1.
  Retire();
  engine::Destroy(gameObject());
}

}  // namespace game
