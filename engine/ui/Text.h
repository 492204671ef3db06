#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label in one font; the size is in canvas units, so it scales with the canvas.
class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  int fontSize() const { return fontSize_; }
  // Sizes below 1 are raised to 1: a text the player cannot see is an authoring slip.
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

  void AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const override;

  static void Reflect(TypeBuilder<Text>& builder);

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
