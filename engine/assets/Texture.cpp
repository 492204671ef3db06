/*
 * Pixel access for an image whose pixels may not exist yet. The first read or edit runs the stored
 * painter, and later ones work on the finished row-by-row array.
 */
#include "engine/assets/Texture.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Texture> Texture::Painted(int width, int height, Painter painter) {
  auto texture = std::make_shared<Texture>();
  texture->width_ = width;
  texture->height_ = height;
  texture->painter_ = std::move(painter);
  return texture;
}

void Texture::Paint() const {
  // The painter is moved out and cleared first, so it runs once; the resize then guarantees width
  // times height pixels whatever it returned.
  Painter painter = std::move(painter_);
  painter_ = nullptr;
  pixels_ = painter();
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Color32 Texture::GetPixel(int x, int y) const {
  if (painter_) Paint();
  if (pixels_.empty()) return Color32{0, 0, 0, 0};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (painter_) Paint();
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
  ++version_;
}

}  // namespace engine
