#pragma once

#include "engine/scene/EventBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a click (press and release on it with the left button or a finger) raises
// onClick, while it is interactable and active.
class Button final : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
  // A press of the button's key or of Enter on it: the same as a click.
  void Submit() override;

  static void Reflect(TypeBuilder<Button>& builder);
};

}  // namespace engine
