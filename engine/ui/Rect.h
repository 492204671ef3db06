#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: the lower-left corner and the size, y pointing up.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // The lower and left edges belong to the rectangle, the upper and right ones to the next, so
  // two widgets side by side never both claim a point.
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  // Whether the two share any area; rectangles that only touch along an edge do not.
  bool Overlaps(const Rect& other) const {
    return x < other.xMax() && other.x < xMax() && y < other.yMax() && other.y < yMax();
  }
  // Whether `other` lies wholly inside this rectangle, its edges included.
  bool Encloses(const Rect& other) const {
    return other.x >= x && other.xMax() <= xMax() && other.y >= y && other.yMax() <= yMax();
  }

  Rect Scaled(float factor) const {
    return {x * factor, y * factor, width * factor, height * factor};
  }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.min() == b.min() && a.size() == b.size();
}

}  // namespace engine
