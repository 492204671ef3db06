#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A learner who stops with BRAKE and keeps it held waits in vain to go backwards: the car backs
// up only on a fresh press at a standstill. After a little while standing like that, this shows
// a hint saying so, once per run, for a few seconds. Standing on the brake at a light is what a
// good driver does, so no hint comes while the on-screen light is up.
class ReverseHint : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::GameObject> Hint;
  // The on-screen traffic light, up while the car waits in a light's zone; may be left empty.
  engine::Ref<engine::GameObject> LightPanel;
  float holdSeconds = 2.0f;
  float showSeconds = 6.0f;

  bool shown() const { return shown_; }

  static void Reflect(engine::TypeBuilder<ReverseHint>& b);

  void Start() override;
  void Update() override;

 private:
  float held_ = 0.0f;
  float left_ = 0.0f;
  bool shown_ = false;
};

}  // namespace game
