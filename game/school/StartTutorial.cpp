#include "game/school/StartTutorial.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registered.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/school/Player.h"

namespace game {

engine::Ref<StartTutorial> StartTutorial::Instance;

namespace {
constexpr int kBeltStep = 1;
}  // namespace

void StartTutorial::Reflect(engine::TypeBuilder<StartTutorial>& b) {
  engine::Field(b, "ControlButtons1", &StartTutorial::ControlButtons1);
  engine::Field(b, "ControlButtons2", &StartTutorial::ControlButtons2);
  engine::Field(b, "Button", &StartTutorial::Button);
  engine::Field(b, "Notification", &StartTutorial::Notification);
  engine::Field(b, "Black", &StartTutorial::Black);
  engine::Field(b, "beltOnButtonText", &StartTutorial::beltOnButtonText);
  engine::Field(b, "beltOnNoteText", &StartTutorial::beltOnNoteText);
  b.Op("StartVehicle", &StartTutorial::StartVehicle)
      .Op("SeatBelt", &StartTutorial::SeatBelt)
      .Op("ButtonOn", &StartTutorial::ButtonOn);
}

void StartTutorial::Start() {
  engine::RegisterInstance(Instance, *this);
  ControlButtons1->SetEnabled(false);
  ControlButtons2->Tutorial = true;
}

void StartTutorial::Update() {
  // The belt may go on before its step comes, or while it shows: the step then tells the
  // driver so instead of asking for the belt again.
  if (beltStepRetold_ || shown_ != kBeltStep) return;
  const Player* car = Player::Instance.TryGet();
  if (car == nullptr || !car->seatbelt) return;
  beltStepRetold_ = true;
  if (auto* label = Button[kBeltStep]->GetComponentInChildren<engine::Text>(true)) {
    label->SetText(beltOnButtonText);
  }
  if (auto* note = Notification[kBeltStep]->GetComponentInChildren<engine::Text>(true)) {
    note->SetText(beltOnNoteText);
  }
}

void StartTutorial::Step(int from, int to, bool hideButton) {
  shown_ = to;
  if (hideButton) Button[from]->SetActive(false);
  Button[to]->SetActive(true);
  Notification[from]->SetActive(false);
  Notification[to]->SetActive(true);
}

void StartTutorial::StartVehicle() {
  Step(0, kBeltStep, true);
}

void StartTutorial::SeatBelt() {
  Step(kBeltStep, kBeltStep + 1, true);
}

void StartTutorial::ButtonOn() {
  PlayOverlay("Black In");
  engine::Time::SetTimeScale(std::min(kZoneTimeScale, SpeedAfter(scene(), this)));
  if (count == 0) {
    count = 1;
    // The belt's button (2) stays lit beside the zone's.
    Step(2, 3, false);
  } else {
    // Every zone after the first repeats the second zone's step.
    Step(3, 4, false);
  }
  // Each zone runs its own wait, so two zones close together each restore speed on their own.
  StartRoutine(kZoneWait, Wait());
}

std::optional<float> StartTutorial::HeldTimeScale() const {
  if (!IsRoutineRunning(kZoneWait)) return std::nullopt;
  return kZoneTimeScale;
}

engine::Routine StartTutorial::Wait() {
  co_await engine::RealSeconds(kZoneRealSeconds);
  // Only the tutorial's own slow motion ends here: a speed someone else set meanwhile is theirs,
  // and a game paused meanwhile stays paused until the player resumes it. Each zone ends its own
  // slow motion, so two zones close together do not add up.
  if (engine::Time::TimeScale() == kZoneTimeScale) End(scene(), this);
  PlayOverlay("Black Out");
}

void StartTutorial::PlayOverlay(const char* state) {
  engine::Animator* animator = Black->gameObject().GetComponent<engine::Animator>();
  if (animator == nullptr) {
    engine::Log::Error(Describe() + ": the overlay has no Animator to play \"" + state + "\"");
    return;
  }
  animator->Play(state);
}

}  // namespace game
