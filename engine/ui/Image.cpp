/*
 * Queues one draw item per image, made of the Graphic base's rectangle and tinted colour plus the
 * texture; without a rectangle it queues nothing.
 */
#include "engine/ui/Image.h"

#include "engine/scene/Fields.h"

namespace engine {

void Image::AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const {
  UiDrawItem item;
  if (!BaseItem(placement, UiDrawKind::Image, item)) return;
  item.texture = texture_;
  items.push_back(std::move(item));
}

void Image::Reflect(TypeBuilder<Image>& builder) {
  builder.Inherit<Graphic>();
  Field(builder, "texture", &Image::texture_);
}

}  // namespace engine
