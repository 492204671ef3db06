#include "engine/ui/Image.h"

namespace engine {

void Image::AppendDrawItems(std::vector<UiDrawItem>& items) const {
  UiDrawItem item;
  if (!BaseItem(UiDrawKind::Image, item)) return;
  item.texture = texture_;
  items.push_back(std::move(item));
}

}  // namespace engine
