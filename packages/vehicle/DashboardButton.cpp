/*
 * Makes a click on an interface button toggle one turn signal of a car. Start finds the button and
 * attaches a listener, which passes clicks to Click while this component is active.
 */
#include "packages/vehicle/DashboardButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

void DashboardButton::Start() {
  // A second listener would toggle the signal twice per click. The flag is set only after a button
  // was found, so a failed search does not block another try.
  if (listening_) return;
  engine::Button* button = gameObject().GetComponent<engine::Button>();
  if (button == nullptr) button = gameObject().GetComponentInChildren<engine::Button>(true);
  if (button == nullptr) {
    engine::Log::Warning(Describe() + " has no button to listen to; only Click will signal");
    return;
  }
  engine::Ref<DashboardButton> self(this);
  button->onClick.AddListener([self] {
    // Only the tap is ignored while the component is disabled; a direct call to Click still
    // signals.
    if (DashboardButton* alive = self.TryGet(); alive != nullptr && alive->IsActiveAndEnabled()) {
      alive->Click();
    }
  });
  listening_ = true;
}

void DashboardButton::Click() {
  CarController* target = car.TryGet();
  if (target == nullptr) target = CarController::ActivePlayer(scene());
  if (target == nullptr) {
    engine::Log::Warning(Describe() + " was clicked with no car in the scene to signal on");
    return;
  }
  target->ToggleSignal(side);
}

void DashboardButton::Reflect(engine::TypeBuilder<DashboardButton>& builder) {
  engine::Field(builder, "side", &DashboardButton::side,
                engine::EnumNames<Side>{{"Left", Side::Left}, {"Right", Side::Right}});
  engine::Field(builder, "car", &DashboardButton::car);
  builder.Op("Click", &DashboardButton::Click);
}

}  // namespace vehicle
