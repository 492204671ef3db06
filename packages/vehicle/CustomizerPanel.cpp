/*
 * Connects four tuning sliders to the suspension and camber of a car. A moved slider calls its
 * setter, which finds the car through Target and passes the value on for the front or rear axle.
 * Start adds the listeners and schedules LoadSaved, which takes the same setters to apply the
 * stored values on an in-play panel.
 */
#include "packages/vehicle/CustomizerPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Slider.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

// The listener holds a Ref and checks it on each call, because the slider may outlive the panel. A
// slider that is not set is skipped.
void CustomizerPanel::Listen(const engine::Ref<engine::Slider>& slider,
                             void (CustomizerPanel::*apply)(float)) {
  engine::Slider* one = slider.TryGet();
  if (one == nullptr) return;
  engine::Ref<CustomizerPanel> self(this);
  one->onValueChanged.AddListener([self, apply](float value) {
    if (CustomizerPanel* alive = self.TryGet()) (alive->*apply)(value);
  });
}

void CustomizerPanel::Start() {
  Listen(frontSuspension, &CustomizerPanel::SetFrontSuspension);
  Listen(rearSuspension, &CustomizerPanel::SetRearSuspension);
  Listen(frontCamber, &CustomizerPanel::SetFrontCamber);
  Listen(rearCamber, &CustomizerPanel::SetRearCamber);
  Invoke(&CustomizerPanel::LoadSaved, 1.0);
}

void CustomizerPanel::LoadSaved() {
  // Checked when the delay runs out, not in Start, so each panel schedules the call and inPlay may
  // still be set during that second.
  if (!inPlay) return;
  Load(frontSuspension, "FS", &CustomizerPanel::SetFrontSuspension);
  Load(rearSuspension, "RS", &CustomizerPanel::SetRearSuspension);
  Load(frontCamber, "FC", &CustomizerPanel::SetFrontCamber);
  Load(rearCamber, "RC", &CustomizerPanel::SetRearCamber);
}

// The slider is changed silently and the setter then called directly, so the car is tuned exactly
// once, even if the slider's value did not change. Reading the value back passes on the clamped
// figure: with no saved value, a slider ranging from 0.1 to 0.4 applies 0.1. Unlike Listen, this
// does not test for an unset slider, so an in-play panel needs all four.
void CustomizerPanel::Load(const engine::Ref<engine::Slider>& slider, const char* key,
                           void (CustomizerPanel::*apply)(float)) {
  engine::Slider& one = slider.Get();
  one.SetValueWithoutNotify(engine::Prefs::GetFloat(key, 0.0f));
  (this->*apply)(one.value());
}

// Looked up afresh on each change and not remembered, so tuning follows a change of player car.
// Without a car, every change logs a warning.
CarController* CustomizerPanel::Target() {
  CarController* target = car.TryGet();
  if (target == nullptr) target = CarController::ActivePlayer(scene());
  if (target == nullptr) engine::Log::Warning(Describe() + " has no player car to tune");
  return target;
}

void CustomizerPanel::SetFrontSuspension(float metres) {
  if (CarController* target = Target()) target->SetSuspensionDistance(Axle::Front, metres);
}

void CustomizerPanel::SetRearSuspension(float metres) {
  if (CarController* target = Target()) target->SetSuspensionDistance(Axle::Rear, metres);
}

void CustomizerPanel::SetFrontCamber(float degrees) {
  if (CarController* target = Target()) target->SetCamber(Axle::Front, degrees);
}

void CustomizerPanel::SetRearCamber(float degrees) {
  if (CarController* target = Target()) target->SetCamber(Axle::Rear, degrees);
}

void CustomizerPanel::Reflect(engine::TypeBuilder<CustomizerPanel>& builder) {
  engine::Field(builder, "frontSuspension", &CustomizerPanel::frontSuspension);
  engine::Field(builder, "rearSuspension", &CustomizerPanel::rearSuspension);
  engine::Field(builder, "frontCamber", &CustomizerPanel::frontCamber);
  engine::Field(builder, "rearCamber", &CustomizerPanel::rearCamber);
  engine::Field(builder, "inPlay", &CustomizerPanel::inPlay);
  engine::Field(builder, "car", &CustomizerPanel::car);
  builder.Op("LoadSaved", &CustomizerPanel::LoadSaved);
  builder.Op("SetFrontSuspension", &CustomizerPanel::SetFrontSuspension);
  builder.Op("SetRearSuspension", &CustomizerPanel::SetRearSuspension);
  builder.Op("SetFrontCamber", &CustomizerPanel::SetFrontCamber);
  builder.Op("SetRearCamber", &CustomizerPanel::SetRearCamber);
}

}  // namespace vehicle
