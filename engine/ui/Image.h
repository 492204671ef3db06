#pragma once

#include <utility>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A coloured rectangle, optionally showing a texture stretched over it.
class Image final : public Graphic {
 public:
  const Ref<Texture>& texture() const { return texture_; }
  void SetTexture(Ref<Texture> texture) { texture_ = std::move(texture); }

  void AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const override;

  static void Reflect(TypeBuilder<Image>& builder);

 private:
  Ref<Texture> texture_;
};

}  // namespace engine
