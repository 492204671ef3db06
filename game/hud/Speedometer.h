#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The car's speed in km/h, the gear the driver has chosen (D forwards, R backwards, N while the
// engine is off or the run has taken the controls away) and the turn signals, blinking with
// the car's own lamps.
class Speedometer : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::Text> SpeedText;
  engine::Ref<engine::Text> GearText;
  engine::Ref<engine::Text> LeftSignal;
  engine::Ref<engine::Text> RightSignal;

  // The letter the gear shows: "D", "N" or "R".
  static const char* GearLetter(bool engineRunning, bool reverse);

  static void Reflect(engine::TypeBuilder<Speedometer>& b);

  void Update() override;
};

}  // namespace game
