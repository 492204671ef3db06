#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color32.h"

namespace engine {

// An RGBA8 image, row 0 at the top. Textures are generated from small recipes or captured from
// the screen.
class Texture : public Object {
 public:
  // Makes the pixels of a width x height image, row 0 at the top.
  using Painter = std::function<std::vector<Color32>()>;

  Texture() = default;
  Texture(int width, int height) : width_(width), height_(height) {
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  // A texture of known size whose pixels are made the first time anything reads or edits them:
  // the content's recipes name many textures a screen never shows, and making them all at
  // start would only keep the first picture waiting.
  static std::shared_ptr<Texture> Painted(int width, int height, Painter painter);
  // Whether the pixels exist yet.
  bool painted() const { return !painter_; }

  int width() const { return width_; }
  int height() const { return height_; }
  // Clamped to the image, so a read at the edge of the screen is safe.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  const std::vector<Color32>& Pixels() const {
    if (painter_) Paint();
    return pixels_;
  }
  std::vector<Color32>& MutablePixels() {
    if (painter_) Paint();
    ++version_;
    return pixels_;
  }
  // Changes with every edit, so the renderer knows when to upload again.
  uint64_t Version() const { return version_; }

 private:
  void Paint() const;

  int width_ = 0;
  int height_ = 0;
  // Made on first use when a painter is waiting.
  mutable std::vector<Color32> pixels_;
  mutable Painter painter_;
  uint64_t version_ = 0;
};

}  // namespace engine
