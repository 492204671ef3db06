#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/EventBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawable.h"

namespace engine {

// A value between a minimum and a maximum that the player sets by pressing or dragging along
// the slider. The value is always clamped into the range (and rounded when whole numbers are
// asked for); onValueChanged is raised only when that clamped value actually changes, whether
// the player or code changed it. SetValueWithoutNotify never raises it.
//
// The look comes from two optional children: the fill (stretched from the start to the value)
// and the handle (placed at the value). A slider with neither draws a plain track and fill of
// its own over its rectangle, and a handle when the player may move it.
class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler,
                     public UiDrawable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing the range re-clamps the value, which notifies if it moved.
  void SetMinValue(float minValue);
  void SetMaxValue(float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool wholeNumbers);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value as 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  const Ref<RectTransform>& fillRect() const { return fillRect_; }
  void SetFillRect(Ref<RectTransform> fill);
  const Ref<RectTransform>& handleRect() const { return handleRect_; }
  void SetHandleRect(Ref<RectTransform> handle);

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const override;
  bool Catches(const UiPlacement& placement, Vec2 screenPoint) const override;

  static void Reflect(TypeBuilder<Slider>& builder);

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  void UpdateVisuals();
  bool DrawsItself() const { return fillRect_.IsEmpty() && handleRect_.IsEmpty(); }
  bool Reversed() const;
  int Axis() const;
  // The rectangle the pointer is measured against: the handle's or fill's parent, or the
  // slider's own rectangle.
  const RectTransform* TrackRect() const;
  bool MayDrag(const PointerEventData& eventData) const;
  void FollowPointer(Vec2 screenPoint);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  // Where on the handle the press landed, in canvas units, so grabbing it does not make it jump.
  Vec2 grabOffset_;
};

}  // namespace engine
