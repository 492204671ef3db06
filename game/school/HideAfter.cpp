#include "game/school/HideAfter.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"

namespace game {

void HideAfter::OnEnable() {
  // A routine ends when its object is hidden, so showing the hint again starts a fresh count.
  StartRoutine("Countdown", Countdown());
}

engine::Routine HideAfter::Countdown() {
  co_await engine::Seconds(seconds);
  gameObject().SetActive(false);
}

void HideAfter::Reflect(engine::TypeBuilder<HideAfter>& builder) {
  engine::Field(builder, "seconds", &HideAfter::seconds);
}

}  // namespace game
