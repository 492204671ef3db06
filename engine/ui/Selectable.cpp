#include "engine/ui/Selectable.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  if (!interactable_) {
    EventSystem* events = EventSystem::Current();
    if (events != nullptr && events->currentSelectedGameObject() == &gameObject()) {
      events->SetSelectedGameObject(nullptr);
    }
  }
  ApplyLook();
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
  targetGraphic_ = std::move(graphic);
  ApplyLook();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  ApplyLook();
}

SelectionState Selectable::currentSelectionState() const {
  if (!interactable_) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::LookColor() const {
  Color tint = colors_.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      break;
  }
  return tint * colors_.colorMultiplier;
}

void Selectable::ApplyLook() {
  if (Graphic* graphic = targetGraphic_.TryGet()) graphic->SetTint(LookColor());
}

void Selectable::Awake() {
  if (targetGraphic_.IsEmpty()) targetGraphic_ = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  ApplyLook();
}

void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  selected_ = false;
  if (Graphic* graphic = targetGraphic_.TryGet()) graphic->SetTint(Color::White());
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&gameObject());
  }
  pointerDown_ = true;
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  ApplyLook();
}

void Selectable::OnPointerEnter(const PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  ApplyLook();
}

void Selectable::OnPointerExit(const PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  ApplyLook();
}

void Selectable::OnSelect() {
  selected_ = true;
  ApplyLook();
}

void Selectable::OnDeselect() {
  selected_ = false;
  ApplyLook();
}

void Selectable::Reflect(TypeBuilder<Selectable>& builder) {
  builder.Op("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace engine
