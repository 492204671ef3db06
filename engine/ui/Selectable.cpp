/*
 * Turns pointer, selection and interactable state into a tint on the target graphic. The event
 * handlers record flags, currentSelectionState ranks them, and ApplyLook pushes the resulting
 * colour, so code that changes a flag or colour must call ApplyLook afterwards. Selection itself
 * belongs to the EventSystem: a left press asks for it, and `selected_` changes through OnSelect
 * and OnDeselect, or is cleared on disabling.
 */
#include "engine/ui/Selectable.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  // Set before deselecting, so the look applied during OnDeselect is already the disabled one.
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

Graphic* Selectable::targetGraphic() const {
  // The object's own graphic stands in only when no target was assigned. An assigned target that
  // no longer resolves gives nullptr, and the tint is then skipped.
  if (targetGraphic_.IsEmpty()) return gameObject().GetComponent<Graphic>();
  return targetGraphic_.TryGet();
}

ColorBlock Selectable::colors() const {
  return ColorBlock{normalColor_,   highlightedColor_, pressedColor_,
                    selectedColor_, disabledColor_,    colorMultiplier_};
}

void Selectable::SetColors(const ColorBlock& colors) {
  normalColor_ = colors.normalColor;
  highlightedColor_ = colors.highlightedColor;
  pressedColor_ = colors.pressedColor;
  selectedColor_ = colors.selectedColor;
  disabledColor_ = colors.disabledColor;
  colorMultiplier_ = colors.colorMultiplier;
  ApplyLook();
}

// The order of the tests is the priority: a selected button that is held down shows Pressed,
// returns to Selected on release, and shows Highlighted only once deselected with the pointer
// still inside.
SelectionState Selectable::currentSelectionState() const {
  if (!interactable_) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::LookColor() const {
  Color tint = normalColor_;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = highlightedColor_;
      break;
    case SelectionState::Pressed:
      tint = pressedColor_;
      break;
    case SelectionState::Selected:
      tint = selectedColor_;
      break;
    case SelectionState::Disabled:
      tint = disabledColor_;
      break;
  }
  // The multiplier applies to every state's colour, so a channel of 0.4 with a multiplier of 2
  // gives 0.8.
  return tint * colorMultiplier_;
}

void Selectable::ApplyLook() {
  if (Graphic* graphic = targetGraphic()) graphic->SetTint(LookColor());
}

void Selectable::OnEnable() {
  ApplyLook();
}

void Selectable::OnDisable() {
  // The flags are dropped here so that none survives to the next enable, which then starts from
  // the Normal or Disabled look.
  pointerInside_ = false;
  pointerDown_ = false;
  selected_ = false;
  // White leaves the graphic's own colour unchanged, because the drawn colour is colour times
  // tint.
  if (Graphic* graphic = targetGraphic()) graphic->SetTint(Color::White());
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // A selectable that is not interactable takes no selection. The press is still recorded below,
  // but Disabled outranks it in the look.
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

// The interaction flags are not fields: they come from events while running, not from scene data.
void Selectable::Reflect(TypeBuilder<Selectable>& builder) {
  Field(builder, "interactable", &Selectable::interactable_);
  Field(builder, "navigable", &Selectable::navigable_);
  Field(builder, "targetGraphic", &Selectable::targetGraphic_);
  Field(builder, "normalColor", &Selectable::normalColor_);
  Field(builder, "highlightedColor", &Selectable::highlightedColor_);
  Field(builder, "pressedColor", &Selectable::pressedColor_);
  Field(builder, "selectedColor", &Selectable::selectedColor_);
  Field(builder, "disabledColor", &Selectable::disabledColor_);
  Field(builder, "colorMultiplier", &Selectable::colorMultiplier_);
  builder.Op("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace engine
