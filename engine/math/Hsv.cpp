#include "engine/math/Hsv.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float high = std::max({c.r, c.g, c.b});
  float low = std::min({c.r, c.g, c.b});
  float range = high - low;
  v = high;
  s = high > 0.0f ? range / high : 0.0f;
  if (range <= 0.0f) {
    h = 0.0f;
    return;
  }
  // Six sectors around the colour wheel, starting at red; which channel is largest picks the
  // third of the wheel, the other two say how far along it.
  float sector;
  if (high == c.r) {
    sector = (c.g - c.b) / range;
  } else if (high == c.g) {
    sector = 2.0f + (c.b - c.r) / range;
  } else {
    sector = 4.0f + (c.r - c.g) / range;
  }
  h = Repeat(sector / 6.0f, 1.0f);
}

Color HSVToRGB(float h, float s, float v, float a) {
  s = Clamp01(s);
  v = Clamp01(v);
  float sector = Repeat(h, 1.0f) * 6.0f;
  int index = static_cast<int>(std::floor(sector));
  float along = sector - static_cast<float>(index);
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * along);
  float t = v * (1.0f - s * (1.0f - along));
  switch (index) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

}  // namespace engine
