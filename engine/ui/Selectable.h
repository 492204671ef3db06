#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// A widget the player can use (button, slider, text field): an interactable flag, and a look
// per state shown by tinting the target graphic (by default the graphic on the same object).
// A non-interactable selectable still catches the pointer, so a greyed-out button swallows a
// press instead of passing it to what lies beneath.
//
// The keyboard's and the pad's focus moves between navigable selectables (EventSystem's
// MoveFocus and FocusNext); the focused one is drawn with a ring round it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable() const { return interactable_; }
  // Switching it off drops the selection and shows the disabled look.
  void SetInteractable(bool interactable);
  // Interactable and active: whether presses do anything.
  bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

  // The graphic to tint; without one set, the graphic on the same object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Ref<Graphic> graphic);
  ColorBlock colors() const;
  void SetColors(const ColorBlock& colors);

  // Whether the keyboard's focus stops here. Buttons that have their own key (a driving
  // dashboard's) leave it off, so the arrow keys steer instead of wandering over them.
  bool navigable() const { return navigable_; }
  void SetNavigable(bool navigable) { navigable_ = navigable; }
  // What a press of Enter on the focused selectable does; nothing by default.
  virtual void Submit() {}

  SelectionState currentSelectionState() const;
  // The tint of the current state.
  Color LookColor() const;

  void OnEnable() override;
  void OnDisable() override;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  static void Reflect(TypeBuilder<Selectable>& builder);

 protected:
  bool isPointerDown() const { return pointerDown_; }
  // Re-tints the target graphic for the current state.
  void ApplyLook();

 private:
  bool interactable_ = true;
  bool navigable_ = true;
  Ref<Graphic> targetGraphic_;
  // The colour block member by member, so scene files can set each one.
  Color normalColor_ = ColorBlock{}.normalColor;
  Color highlightedColor_ = ColorBlock{}.highlightedColor;
  Color pressedColor_ = ColorBlock{}.pressedColor;
  Color selectedColor_ = ColorBlock{}.selectedColor;
  Color disabledColor_ = ColorBlock{}.disabledColor;
  float colorMultiplier_ = ColorBlock{}.colorMultiplier;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace engine
