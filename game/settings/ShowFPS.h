#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The frame-rate counter: the rate as "60 FPS", green at 30 or more and red below, written twice
// a second. It measures real frame time, so slow motion and the pause change nothing it shows.
// The visual settings switch it on and off through `Instance`; the parent of the text's object
// is the counter's display.
class ShowFPS : public engine::Behaviour {
 public:
  static constexpr float updateInterval = 0.5f;

  static engine::Ref<ShowFPS> Instance;

  engine::Ref<engine::Text> fpsText;

  static void Reflect(engine::TypeBuilder<ShowFPS>& b);

  void Awake() override;
  void Update() override;

 private:
  float deltaTime = 0.0f;
  float timer = 0.0f;
};

}  // namespace game
