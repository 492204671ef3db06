/*
 * Runs a traffic light as a timed cycle and judges the player's car by the aspect showing when it
 * leaves the zone. Start books Trafficlight, which sets the cycle to red; after that Update counts
 * the timer down, but only between OnTriggerEnter and OnTriggerExit, which set and clear IN. The
 * same flag, read through InCharge, tells the town's cars whether to follow the light. Halos,
 * on-screen lamps, lens glow and verdict all derive from currentState, which only Trafficlight and
 * SwitchState change.
 */
#include "game/rules/TrafficLight.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "game/school/PlayerZone.h"
#include "packages/town/TownGrid.h"

namespace game {

namespace {

constexpr const char* kEmission = "_EMISSION";

using State = TrafficLight::TrafficLightState;

// RedYellow passes both this test and ShowsYellow, so two lamps light together without a case of
// their own; each other aspect passes exactly one of the three tests.
bool ShowsRed(State state) {
  return state == State::Red || state == State::RedYellow;
}
bool ShowsYellow(State state) {
  return state == State::RedYellow || state == State::Yellow;
}
bool ShowsGreen(State state) {
  return state == State::Green;
}

void Glow(engine::Material& lens, bool on) {
  if (on) {
    lens.EnableKeyword(kEmission);
  } else {
    lens.DisableKeyword(kEmission);
  }
}

}  // namespace

void TrafficLight::Reflect(engine::TypeBuilder<TrafficLight>& b) {
  engine::Field(b, "redTime", &TrafficLight::redTime);
  engine::Field(b, "yellowTime", &TrafficLight::yellowTime);
  engine::Field(b, "greenTime", &TrafficLight::greenTime);
  engine::Field(b, "redHaloObject", &TrafficLight::redHaloObject);
  engine::Field(b, "yellowHaloObject", &TrafficLight::yellowHaloObject);
  engine::Field(b, "greenHaloObject", &TrafficLight::greenHaloObject);
  engine::Field(b, "UiLight", &TrafficLight::UiLight);
  engine::Field(b, "UiRed", &TrafficLight::UiRed);
  engine::Field(b, "UiYellow", &TrafficLight::UiYellow);
  engine::Field(b, "UiGreen", &TrafficLight::UiGreen);
  engine::Field(b, "RuleFollowed", &TrafficLight::RuleFollowed);
  engine::Field(b, "RuleBroken", &TrafficLight::RuleBroken);
  engine::Field(b, "RuleBrokenOnAmber", &TrafficLight::RuleBrokenOnAmber);
  engine::Field(b, "red", &TrafficLight::red);
  engine::Field(b, "yellow", &TrafficLight::yellow);
  engine::Field(b, "green", &TrafficLight::green);
  b.Op("Trafficlight", &TrafficLight::Trafficlight);
}

void TrafficLight::Start() {
  Invoke(&TrafficLight::Trafficlight, 0.0);
  DarkenLenses();
  GovernJunctionAhead();
}

// A scene without a town is accepted silently. A town with no lit junction ahead of the zone is
// logged, and the light still runs for the player.
void TrafficLight::GovernJunctionAhead() {
  town::TownGrid* town = scene().FindComponent<town::TownGrid>();
  if (town == nullptr) return;
  // Shares this component's lifetime without owning it.
  const std::shared_ptr<const traffic::JunctionGovernor> self(
      shared_from_this(), static_cast<const traffic::JunctionGovernor*>(this));
  if (!town->Govern(transform().position(), transform().Forward(), self)) {
    engine::Log::Error(Describe() + " stands before no lit junction of the town: its cars " +
                       "will not see it");
  }
}

void TrafficLight::Trafficlight() {
  timer = redTime;
  currentState = State::Red;
  SetLights();
}

void TrafficLight::Update() {
  // Away from the car the light holds its aspect and its remaining time.
  if (!IN) return;
  // Counts game time, so slow motion stretches the aspects: at a time scale of 0.5, a red of 10
  // seconds takes 20 real seconds.
  timer -= engine::Time::DeltaTime();
  if (timer <= 0.0f) SwitchState();
  SetLights();
}

float TrafficLight::TimeOf(State state) const {
  switch (state) {
    case State::Red:
      return redTime;
    case State::Green:
      return greenTime;
    case State::RedYellow:
    case State::Yellow:
      break;
  }
  // Reached by both aspects that show yellow.
  return yellowTime;
}

// With the default times one full round takes 10 + 2 + 15 + 2 = 29 seconds in the zone.
void TrafficLight::SwitchState() {
  switch (currentState) {
    case State::Red:
      currentState = State::RedYellow;
      break;
    case State::RedYellow:
      currentState = State::Green;
      break;
    case State::Green:
      currentState = State::Yellow;
      break;
    case State::Yellow:
      currentState = State::Red;
      break;
  }
  // A long frame's overshoot is dropped: the new aspect always gets its full time.
  timer = TimeOf(currentState);
}

// Sets the halos alone; lenses and on-screen lamps need the car in the zone and are set by
// ShowAspect. After the car has left, the halos keep the aspect at which the cycle stopped.
void TrafficLight::SetLights() {
  redHaloObject->SetActive(ShowsRed(currentState));
  yellowHaloObject->SetActive(ShowsYellow(currentState));
  greenHaloObject->SetActive(ShowsGreen(currentState));
}

void TrafficLight::DarkenLenses() {
  Glow(*red, false);
  Glow(*green, false);
  Glow(*yellow, false);
}

void TrafficLight::ShowAspect() {
  UiRed->SetActive(ShowsRed(currentState));
  UiYellow->SetActive(ShowsYellow(currentState));
  UiGreen->SetActive(ShowsGreen(currentState));
  Glow(*red, ShowsRed(currentState));
  Glow(*yellow, ShowsYellow(currentState));
  Glow(*green, ShowsGreen(currentState));
}

void TrafficLight::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  IN = true;
  // The lamps are set by the next OnTriggerStay, from the aspect showing at that moment.
  UiLight->SetActive(true);
  DarkenLenses();
}

void TrafficLight::OnTriggerStay(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  ShowAspect();
}

void TrafficLight::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  UiRed->SetActive(false);
  UiYellow->SetActive(false);
  UiGreen->SetActive(false);
  UiLight->SetActive(false);
  DarkenLenses();
  // Stops the cycle where it is: a car that leaves with 4 seconds of green left finds green with 4
  // seconds to go on its next visit.
  IN = false;
  // Anything but green counts as running the light, yellow and red-and-yellow included.
  if (currentState == State::Green) {
    RuleFollowed->SetActive(true);
  } else if (currentState == State::Yellow && RuleBrokenOnAmber) {
    // With RuleBrokenOnAmber empty, leaving on yellow falls through to RuleBroken, where red and
    // red-and-yellow always end up.
    RuleBrokenOnAmber->SetActive(true);
  } else {
    RuleBroken->SetActive(true);
  }
  // Each exit clears the verdicts 2 s later, so a quick second exit sees its verdict cut short
  // by the first exit's wait.
  StartRoutine(OFF());
}

// Hides every verdict object, since the routine is not told which one its exit showed.
engine::Routine TrafficLight::OFF() {
  co_await engine::Seconds(2.0);
  RuleBroken->SetActive(false);
  if (RuleBrokenOnAmber) RuleBrokenOnAmber->SetActive(false);
  RuleFollowed->SetActive(false);
}

}  // namespace game
