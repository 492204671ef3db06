#include "game/settings/ShowFPS.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registered.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace game {

engine::Ref<ShowFPS> ShowFPS::Instance;

void ShowFPS::Reflect(engine::TypeBuilder<ShowFPS>& b) {
  engine::Field(b, "fpsText", &ShowFPS::fpsText);
}

void ShowFPS::Awake() {
  engine::RegisterInstance(Instance, *this);
  // Found as the counter is created, not at its first frame: the graphics settings may switch
  // the counter on or off in their own start-up, before this component's first frame.
  if (!fpsText.IsAlive()) {
    fpsText = engine::Ref<engine::Text>(gameObject().GetComponent<engine::Text>());
  }
}

void ShowFPS::Update() {
  // Real time: game time runs at half speed in slow motion and stands still in the pause.
  const float dt = engine::Time::UnscaledDeltaTime();
  deltaTime += (dt - deltaTime) * 0.1f;
  timer += dt;
  if (timer < updateInterval) return;
  const float rate = 1.0f / deltaTime;
  fpsText->SetText(std::to_string(static_cast<long>(std::lround(rate))) + " FPS");
  timer = 0.0f;
  fpsText->SetColor(rate < 30.0f ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f}
                                 : engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
}

}  // namespace game
