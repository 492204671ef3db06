#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::AppendDrawItems(std::vector<UiDrawItem>& items) const {
  UiDrawItem item;
  if (text_.empty() || !BaseItem(UiDrawKind::Text, item)) return;
  item.text = text_;
  item.fontSize = static_cast<float>(fontSize_) * rectTransform()->scaleFactor();
  item.alignment = alignment_;
  items.push_back(std::move(item));
}

void Text::Reflect(TypeBuilder<Text>& builder) {
  builder.Op("SetText", &Text::SetText);
}

}  // namespace engine
