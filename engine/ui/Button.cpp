/*
 * Raises onClick for left clicks and for Submit; both paths test IsInteractable at that moment, so
 * a disabled button stays silent.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Fields.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Submit() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& builder) {
  builder.Inherit<Selectable>();
  Field(builder, "onClick", &Button::onClick);
}

}  // namespace engine
