/*
 * Computes widget rectangles on demand from anchors, pivot, offset and size. CanvasRect and
 * ParentCanvasRect call each other up the hierarchy until a root canvas or the bare screen
 * supplies a rectangle, and LayOutIn places each child on the way back down. No result is stored,
 * so a change to a parent shows in the next call. Layout is in canvas units; only the screen
 * functions apply the canvas scale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Scale(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// The anchor box of a rectangle inside `parent`.
Rect AnchorBox(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax) {
  return Rect::MinMax(parent.min() + Scale(parent.size(), anchorMin),
                      parent.min() + Scale(parent.size(), anchorMax));
}

}  // namespace

Rect RectTransform::ParentCanvasRect() const {
  for (const GameObject* object = gameObject().parent(); object != nullptr;
       object = object->parent()) {
    // The root canvas is tested before the object's own RectTransform because its rectangle
    // ignores that transform's numbers. Objects with neither are skipped, and a nested canvas
    // counts as an ordinary rectangle.
    if (const Canvas* ownCanvas = object->GetComponent<Canvas>();
        ownCanvas != nullptr && ownCanvas->isRootCanvas()) {
      return ownCanvas->rect();
    }
    if (const RectTransform* parent = object->GetComponent<RectTransform>()) {
      return parent->CanvasRect();
    }
  }
  // Off a canvas: lay out on the bare screen, one unit a pixel.
  const Vec2 screen = Screen::size();
  return Rect{0.0f, 0.0f, screen.x, screen.y};
}

Rect RectTransform::CanvasRect() const {
  // A root canvas covers the screen whatever its own numbers say.
  if (const Canvas* ownCanvas = gameObject().GetComponent<Canvas>();
      ownCanvas != nullptr && ownCanvas->isRootCanvas()) {
    return ownCanvas->rect();
  }
  return LayOutIn(ParentCanvasRect());
}

// With a parent of 800 by 600 at the origin, default anchors, pivot and size, and an
// anchoredPosition of (10, 20), the anchor box is the point (400, 300), the pivot lands on (410,
// 320) and the result is (360, 270, 100, 100). With anchors (0, 0) and (1, 1), a sizeDelta of
// (-20, -20) and no offset, it is (10, 10, 780, 580).
Rect RectTransform::LayOutIn(const Rect& parentCanvasRect) const {
  const Rect box = AnchorBox(parentCanvasRect, anchorMin_, anchorMax_);
  const Vec2 size = box.size() + sizeDelta_;
  const Vec2 reference = box.min() + Scale(box.size(), pivot_);
  const Vec2 pivotPoint = reference + anchoredPosition_;
  return Rect{pivotPoint.x - size.x * pivot_.x, pivotPoint.y - size.y * pivot_.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  // Only the size is used: 100 by 40 with a centred pivot gives (-50, -20, 100, 40).
  const Rect inCanvas = CanvasRect();
  return Rect{-pivot_.x * inCanvas.width, -pivot_.y * inCanvas.height, inCanvas.width,
              inCanvas.height};
}

Rect RectTransform::ScreenRect() const {
  return CanvasRect().Scaled(scaleFactor());
}

Vec2 RectTransform::PivotInCanvas() const {
  const Rect inCanvas = CanvasRect();
  return inCanvas.min() + Scale(inCanvas.size(), pivot_);
}

Vec3 RectTransform::localPosition() const {
  // A parent without a rectangle of its own (a bare canvas object) pivots on its middle.
  Vec2 parentPivot = ParentCanvasRect().center();
  if (const GameObject* parent = gameObject().parent()) {
    // Only the direct parent is asked, while ParentCanvasRect may have climbed past it to a higher
    // rectangle.
    if (const RectTransform* parentRect = parent->GetComponent<RectTransform>()) {
      parentPivot = parentRect->PivotInCanvas();
    }
  }
  const Vec2 offset = PivotInCanvas() - parentPivot;
  return Vec3{offset.x, offset.y, 0.0f};
}

void RectTransform::SetLocalPosition(Vec3 position) {
  const Vec3 current = localPosition();
  // The pivot moves one for one with anchoredPosition, so adding the difference is enough: going
  // from x 10 to x 30 adds 20. The z given is ignored.
  anchoredPosition_ += Vec2{position.x - current.x, position.y - current.y};
}

Canvas* RectTransform::canvas() const {
  Canvas* found = gameObject().GetComponentInParent<Canvas>();
  return found == nullptr ? nullptr : &found->rootCanvas();
}

float RectTransform::scaleFactor() const {
  const Canvas* root = canvas();
  return root == nullptr ? 1.0f : root->scaleFactor();
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       Vec2& localPoint) {
  if (rect.canvas() == nullptr) return false;
  // Pixels become canvas units before the pivot is subtracted: at a scale of 2, (820, 640) becomes
  // (410, 320), which is the origin for a pivot there.
  localPoint = screenPoint / rect.scaleFactor() - rect.PivotInCanvas();
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  return rect.ScreenRect().Contains(screenPoint);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& builder) {
  Field(builder, "anchorMin", &RectTransform::anchorMin_);
  Field(builder, "anchorMax", &RectTransform::anchorMax_);
  Field(builder, "pivot", &RectTransform::pivot_);
  Field(builder, "anchoredPosition", &RectTransform::anchoredPosition_);
  Field(builder, "sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace engine
