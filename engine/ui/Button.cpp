#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& builder) {
  builder.Inherit<Selectable>();
}

}  // namespace engine
