#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color32.h"

namespace engine {

// An RGBA8 image, row 0 at the top. Textures are generated from small recipes at start-up or
// captured from the screen.
class Texture : public Object {
 public:
  Texture() = default;
  Texture(int width, int height) : width_(width), height_(height) {
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // Clamped to the image, so a read at the edge of the screen is safe.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  const std::vector<Color32>& Pixels() const { return pixels_; }
  std::vector<Color32>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  // Changes with every edit, so the renderer knows when to upload again.
  uint64_t Version() const { return version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  uint64_t version_ = 0;
};

}  // namespace engine
