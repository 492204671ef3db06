/*
 * Turns a label's string, size and alignment into a single draw item for the window layer, and
 * exposes those three members to scene data.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace engine {

void Text::AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const {
  UiDrawItem item;
  // An empty text adds no item at all, and neither does one for which BaseItem returns false.
  if (text_.empty() || !BaseItem(placement, UiDrawKind::Text, item)) return;
  item.text = text_;
  // The minimum of 1 is repeated here because scene data writes fontSize_ without passing through
  // SetFontSize. A size of 14 at a canvas scale of 1.5 becomes 21 pixels.
  item.fontSize = static_cast<float>(std::max(1, fontSize_)) * placement.scaleFactor;
  item.alignment = alignment_;
  items.push_back(std::move(item));
}

void Text::Reflect(TypeBuilder<Text>& builder) {
  builder.Inherit<Graphic>();
  Field(builder, "text", &Text::text_);
  Field(builder, "fontSize", &Text::fontSize_);
  Field(builder, "alignment", &Text::alignment_,
        EnumNames<TextAnchor>{{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
  builder.Op("SetText", &Text::SetText);
}

}  // namespace engine
