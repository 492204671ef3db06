#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

bool Graphic::HitRect(Rect& screenRect) const {
  const RectTransform* rect = rectTransform();
  if (!raycastTarget_ || rect == nullptr || rect->canvas() == nullptr) return false;
  screenRect = rect->ScreenRect();
  return true;
}

bool Graphic::BaseItem(UiDrawKind kind, UiDrawItem& item) const {
  const RectTransform* rect = rectTransform();
  if (rect == nullptr) return false;
  item.kind = kind;
  item.rect = rect->ScreenRect();
  item.color = drawColor();
  item.source = &gameObject();
  return true;
}

void Graphic::Reflect(TypeBuilder<Graphic>& builder) {
  Field(builder, "color", &Graphic::color_);
  Field(builder, "raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace engine
