#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// Where an interface widget sits inside its parent's rectangle, in canvas units.
//
// The anchors (0..1 of the parent's rectangle) pick a point or a box in the parent; the pivot
// (0..1 of this rectangle) is the point that anchoredPosition places relative to the anchors'
// reference point; sizeDelta is how much bigger than the anchor box this rectangle is. With
// both anchors at one point sizeDelta is simply the size.
//
// The rectangle follows its parent's on every call, so a resized screen or a moved parent needs
// no refresh. Rotation and scale of the object's Transform do not apply to interface layout.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }

  // This rectangle in its own space: the pivot at (0, 0).
  Rect rect() const;
  // This rectangle in the canvas, from the screen's lower-left corner, in canvas units.
  Rect CanvasRect() const;
  // This rectangle laid out in a parent rectangle given in canvas units (the layout walk hands
  // each parent's rectangle down instead of climbing up from every child).
  Rect LayOutIn(const Rect& parentCanvasRect) const;
  // This rectangle on the screen, in pixels.
  Rect ScreenRect() const;
  // The pivot relative to the parent's pivot, in canvas units (z is always 0). Setting it moves
  // the rectangle without touching its anchors or size.
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position);

  // The outermost canvas above this widget, or nullptr when it is not on a canvas.
  Canvas* canvas() const;
  // Pixels per canvas unit (1 off a canvas).
  float scaleFactor() const;

  // The screen point in this rectangle's own space (pivot at the origin), for an overlay
  // canvas, which needs no camera. False (and the point left alone) off a canvas.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                 Vec2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);

  static void Reflect(TypeBuilder<RectTransform>& builder);

 private:
  // The rectangle this one is laid out in, in canvas units.
  Rect ParentCanvasRect() const;
  Vec2 PivotInCanvas() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
