#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// A car's sheet of figures in the garage (power, weight, grip, top speed): each bar and figure is
// read from the car's own template, the one the levels spawn, so the panel tells what the car
// really does. A template that does not state a figure is refused with its file and the missing
// field.
class SpecBars : public engine::Behaviour {
 public:
  engine::Ref<engine::Prefab> car;
  // Peak power (kW), mass (kg), tyre grip and top speed (km/h): a bar each, set in the scene
  // with the range of the whole range of cars, and the figure beside it.
  engine::Ref<engine::Slider> Power;
  engine::Ref<engine::Text> PowerValue;
  engine::Ref<engine::Slider> Mass;
  engine::Ref<engine::Text> MassValue;
  engine::Ref<engine::Slider> Grip;
  engine::Ref<engine::Text> GripValue;
  engine::Ref<engine::Slider> TopSpeed;
  engine::Ref<engine::Text> TopSpeedValue;

  void Awake() override;

  // The number a template sets for `field` of its root's component `type`.
  static float Figure(const engine::Prefab& prefab, const std::string& type,
                      const std::string& field);

  static void Reflect(engine::TypeBuilder<SpecBars>& b);
};

}  // namespace game
