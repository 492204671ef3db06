#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "packages/vehicle/TurnSignal.h"

namespace vehicle {

class CarController;

// An indicator button on the dashboard: its click toggles the player car's turn signal for its
// side. It listens to the interface button on its own object or, failing that, the first one
// below it; game code that wants the same effect as a tap calls Click.
class DashboardButton : public engine::Behaviour {
 public:
  // Set in the scene.
  Side side = Side::Left;
  // The car to signal on; when empty, the scene's player car at the moment of the click.
  engine::Ref<CarController> car;

  // Toggles the signal; does nothing (and says so in the log) without a car to signal on.
  void Click();

  void Start() override;

  static void Reflect(engine::TypeBuilder<DashboardButton>& builder);

 private:
  bool listening_ = false;
};

}  // namespace vehicle
