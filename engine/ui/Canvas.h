#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

// The root of an interface overlay drawn over the screen. Widgets are laid out in canvas units
// for a reference resolution (1920 x 1080) and scaled to the real screen, by default keeping
// the height: on a wider screen the canvas grows wider, never taller.
//
// Canvases inside a canvas group widgets only; the root one scales and sorts them.
class Canvas final : public Behaviour {
 public:
  Vec2 referenceResolution() const { return referenceResolution_; }
  // Sizes below one unit are refused with std::invalid_argument.
  void SetReferenceResolution(Vec2 resolution);
  // 0 keeps the width, 1 the height, in between a blend (in log space, so 0.5 splits the
  // difference fairly between a too-wide and a too-tall screen).
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // When set, the canvas instead scales so the whole reference resolution fits the screen: a
  // squarer screen than the reference shrinks it by the width, a wider one by the height, so
  // nothing laid out inside the reference ever falls off the screen.
  bool fitWithin() const { return fit_; }
  void SetFitWithin(bool fit) { fit_ = fit; }
  // Root canvases with a higher order are drawn later, on top.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Pixels per canvas unit on the current screen.
  float scaleFactor() const;
  // The whole canvas in canvas units, from (0, 0) at the screen's lower-left corner.
  Rect rect() const;
  bool isRootCanvas() const;
  // The outermost canvas at or above this one.
  Canvas& rootCanvas();
  const Canvas& rootCanvas() const;

  // A reference resolution from scene data that no screen can be scaled to is reported and
  // replaced by the default.
  void Awake() override;

  static void Reflect(TypeBuilder<Canvas>& builder);

 private:
  Vec2 referenceResolution_{1920.0f, 1080.0f};
  float match_ = 1.0f;
  bool fit_ = false;
  int sortingOrder_ = 0;
};

}  // namespace engine
