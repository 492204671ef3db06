/*
 * Shrinks an image to its next mipmap level by averaging blocks of four pixels, each channel
 * separately and alpha like the rest.
 */
#include "engine/platform/MipLevels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

std::vector<Color32> HalveImage(const std::vector<Color32>& pixels, int width, int height) {
  const int halfWidth = std::max(1, width / 2);
  const int halfHeight = std::max(1, height / 2);
  std::vector<Color32> half(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight));
  // Clamping matters for a side of 1, where 2 * x + 1 would be 1 and lie outside the image.
  auto at = [&](int x, int y) {
    return pixels[static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) +
                  static_cast<size_t>(std::min(x, width - 1))];
  };
  // The sum is done in int, so four values of 255 do not overflow; adding 2 rounds to nearest: 1,
  // 2, 2, 2 gives 9 / 4 = 2 instead of 1.
  auto mean = [](int a, int b, int c, int d) {
    return static_cast<uint8_t>((a + b + c + d + 2) / 4);
  };
  for (int y = 0; y < halfHeight; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      const Color32 p = at(2 * x, 2 * y);
      const Color32 q = at(2 * x + 1, 2 * y);
      const Color32 r = at(2 * x, 2 * y + 1);
      const Color32 s = at(2 * x + 1, 2 * y + 1);
      half[static_cast<size_t>(y) * static_cast<size_t>(halfWidth) + static_cast<size_t>(x)] = {
          mean(p.r, q.r, r.r, s.r), mean(p.g, q.g, r.g, s.g), mean(p.b, q.b, r.b, s.b),
          mean(p.a, q.a, r.a, s.a)};
    }
  }
  return half;
}

}  // namespace engine
