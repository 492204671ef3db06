#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// The on-screen health shared by the Driving School and the missions: five hits, and the run
// fails through the scene's controller when it reaches 0.
class HealthBar : public engine::Behaviour {
 public:
  static engine::Ref<HealthBar> instance;
  static inline int health = 5;

  engine::Ref<engine::Slider> healthBar;
  engine::Ref<engine::Text> textObject;
  bool School = true;

  static void Reflect(engine::TypeBuilder<HealthBar>& b);

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
