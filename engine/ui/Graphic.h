#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/UiDrawable.h"

namespace engine {

class RectTransform;

// A visible widget part with a colour: the base of Image and Text. Buttons and other
// selectables tint their target graphic to show their state; the tint multiplies the colour the
// game sets, so neither overwrites the other.
class Graphic : public Behaviour, public UiDrawable {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Whether the pointer hits it (a hit is then handed to the widgets it belongs to).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // What is drawn: the colour times the tint.
  Color drawColor() const { return color_ * tint_; }

  // The rectangle on the same object; nullptr when it has none (it then shows nothing).
  RectTransform* rectTransform() const;

  bool Catches(const UiPlacement& placement, Vec2 screenPoint) const override;

  static void Reflect(TypeBuilder<Graphic>& builder);

 protected:
  // A draw item for this graphic's rectangle, or false when there is nothing to draw.
  bool BaseItem(const UiPlacement& placement, UiDrawKind kind, UiDrawItem& item) const;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
