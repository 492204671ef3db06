/*
 * Supplies hit testing and the shared start of a draw item for graphics, both working from the
 * placement handed in rather than laying out again.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

bool Graphic::Catches(const UiPlacement& placement, Vec2 screenPoint) const {
  return raycastTarget_ && placement.hasRect && placement.screenRect.Contains(screenPoint);
}

// Without a rectangle this returns false and leaves `item` untouched, so a caller must not queue
// it.
bool Graphic::BaseItem(const UiPlacement& placement, UiDrawKind kind, UiDrawItem& item) const {
  if (!placement.hasRect) return false;
  item.kind = kind;
  item.rect = placement.screenRect;
  item.color = drawColor();
  item.source = &gameObject();
  return true;
}

void Graphic::Reflect(TypeBuilder<Graphic>& builder) {
  Field(builder, "color", &Graphic::color_);
  Field(builder, "raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace engine
