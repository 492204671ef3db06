/*
 * Keeps one number inside a range and turns it into a position along a horizontal or vertical
 * track, and turns pointer positions back into that number. Setters and pointer events end in Set,
 * which clamps, stores, moves the child parts and then raises the event. Pointer handling starts
 * in OnPointerDown, which records where the handle was grabbed; OnDrag relies on that offset when
 * it calls FollowPointer. Fill and handle children are placed through their anchors, while a
 * slider with neither emits its own draw items from the same normalized value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Fields.h"

namespace engine {

namespace {

float& AxisOf(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

float AlongAxis(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// Base colours of the self-drawn parts; AppendDrawItems multiplies them by the tint of the current
// selection state.
constexpr Color kTrackColor{0.8f, 0.8f, 0.8f, 1.0f};
constexpr Color kFillColor{0.35f, 0.6f, 0.95f, 1.0f};
// The knob's rim: a white knob alone vanishes on a light panel and reads as a gap in the track.
constexpr Color kKnobRimColor{0.12f, 0.22f, 0.36f, 1.0f};

}  // namespace

void Slider::SetMinValue(float minValue) {
  minValue_ = minValue;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float maxValue) {
  maxValue_ = maxValue;
  Set(value_, true);
  // Needed even when Set returns early: with the value at 5, raising the maximum from 10 to 20
  // leaves the value alone but moves its position from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

float Slider::ClampValue(float value) const {
  float clamped = Clamp(value, minValue_, maxValue_);
  if (wholeNumbers_) clamped = std::round(clamped);
  return clamped;
}

// Compares after clamping, so pushing past an end the value already rests on does nothing. The
// value is stored and the parts are moved before listeners run, so a listener that reads the
// slider sees the new state, and one that sets the same value again stops at the comparison.
void Slider::Set(float value, bool notify) {
  const float clamped = ClampValue(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return InverseLerp(minValue_, maxValue_, value_);
}

// The interpolation is unclamped because Set clamps the result: in a range of 10 to 20, 0.25 gives
// 12.5, while 1.5 gives 25 and ends at 20.
void Slider::SetNormalizedValue(float normalized) {
  SetValue(LerpUnclamped(minValue_, maxValue_, normalized));
}

void Slider::SetFillRect(Ref<RectTransform> fill) {
  fillRect_ = std::move(fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(Ref<RectTransform> handle) {
  handleRect_ = std::move(handle);
  UpdateVisuals();
}

bool Slider::Reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

// 0 stands for x and 1 for y, so 1 - Axis() is the direction across the slider.
int Slider::Axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

// Places the parts by anchors, as fractions of their parent. At 0.3 the fill spans 0 to 0.3, or
// 0.7 to 1 when reversed. The handle gets the same minimum and maximum along the axis, which pins
// it to a point there while it spans the parent across it.
void Slider::UpdateVisuals() {
  const float normalized = normalizedValue();
  const int axis = Axis();
  if (RectTransform* fill = fillRect_.TryGet()) {
    Vec2 anchorMin = Vec2::Zero();
    Vec2 anchorMax = Vec2::One();
    if (Reversed()) {
      AxisOf(anchorMin, axis) = 1.0f - normalized;
    } else {
      AxisOf(anchorMax, axis) = normalized;
    }
    fill->SetAnchors(anchorMin, anchorMax);
  }
  if (RectTransform* handle = handleRect_.TryGet()) {
    Vec2 anchorMin = Vec2::Zero();
    Vec2 anchorMax = Vec2::One();
    const float at = Reversed() ? 1.0f - normalized : normalized;
    AxisOf(anchorMin, axis) = at;
    AxisOf(anchorMax, axis) = at;
    handle->SetAnchors(anchorMin, anchorMax);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Scene data sets the value and range directly: bring the value into range quietly.
  value_ = ClampValue(value_);
  // Fields filled in through Reflect bypass UpdateVisuals, so the anchors are brought in line here
  // even if clamping changed nothing.
  UpdateVisuals();
}

// Tries the handle's parent first, then the fill's, since their anchors are fractions of that
// rectangle; measuring against another one would part the handle from the pointer. Can return
// null, which FollowPointer checks.
const RectTransform* Slider::TrackRect() const {
  for (const Ref<RectTransform>* part : {&handleRect_, &fillRect_}) {
    if (const RectTransform* rect = part->TryGet()) {
      if (const GameObject* parent = rect->gameObject().parent()) {
        if (const RectTransform* track = parent->GetComponent<RectTransform>()) return track;
      }
    }
  }
  return gameObject().GetComponent<RectTransform>();
}

// Asked again on each drag event, so a slider made non-interactable in mid-drag stops following
// the pointer.
bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsInteractable() && eventData.button == PointerButton::Left;
}

// Works in canvas units. With a scale of 2, a track starting at x 100 and 200 long, and no grab
// offset, a pointer at screen x 300 becomes 150 and gives 0.25, or 0.75 from right to left.
void Slider::FollowPointer(Vec2 screenPoint) {
  const RectTransform* track = TrackRect();
  if (track == nullptr) return;
  const Rect area = track->CanvasRect();
  const int axis = Axis();
  const float length = AlongAxis(area.size(), axis);
  if (length <= 0.0f) return;
  const Vec2 point = screenPoint / track->scaleFactor() - grabOffset_;
  float normalized = Clamp01((AlongAxis(point, axis) - AlongAxis(area.min(), axis)) / length);
  if (Reversed()) normalized = 1.0f - normalized;
  SetNormalizedValue(normalized);
}

// A press on the handle keeps the value and only records the offset from its centre: grabbed at
// 154 with the centre at 150, the offset is 4, so dragging to 164 puts the centre at 160. A press
// elsewhere moves the value there at once.
void Slider::OnPointerDown(const PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  // Clears the offset of an earlier grab, which would otherwise shift a press on the bare track.
  grabOffset_ = Vec2::Zero();
  const RectTransform* handle = handleRect_.TryGet();
  if (handle != nullptr &&
      RectTransform::RectangleContainsScreenPoint(*handle, eventData.position)) {
    const Rect handleArea = handle->CanvasRect();
    const Vec2 point = eventData.position / handle->scaleFactor();
    grabOffset_ = point - handleArea.center();
    // Only the offset along the slider matters.
    AxisOf(grabOffset_, 1 - Axis()) = 0.0f;
  } else {
    FollowPointer(eventData.position);
  }
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  FollowPointer(eventData.position);
}

// Lets a drag start without first covering the threshold distance, so small adjustments follow the
// pointer.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

bool Slider::Catches(const UiPlacement& placement, Vec2 screenPoint) const {
  return DrawsItself() && placement.hasRect && placement.screenRect.Contains(screenPoint);
}

// Items are added from back to front: track, fill, knob rim, knob face. For a track from x 100 to
// 300 at 0.25, the fill covers 100 to 150, or 250 to 300 when reversed.
void Slider::AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const {
  if (!DrawsItself() || !placement.hasRect) return;
  const Rect track = placement.screenRect;
  const Color look = LookColor();
  const int axis = Axis();
  const float normalized = normalizedValue();
  const float at = Reversed() ? 1.0f - normalized : normalized;

  UiDrawItem background;
  background.kind = UiDrawKind::SliderBackground;
  background.rect = track;
  background.color = kTrackColor * look;
  background.source = &gameObject();
  items.push_back(background);

  UiDrawItem fill = background;
  fill.kind = UiDrawKind::SliderFill;
  fill.color = kFillColor * look;
  Vec2 fillMin = track.min();
  Vec2 fillMax = track.max();
  const float start = AlongAxis(track.min(), axis);
  const float length = AlongAxis(track.size(), axis);
  if (Reversed()) {
    AxisOf(fillMin, axis) = start + at * length;
  } else {
    AxisOf(fillMax, axis) = start + at * length;
  }
  fill.rect = Rect::MinMax(fillMin, fillMax);
  items.push_back(fill);

  // A knob taller than the track, centred on the value: a white face in a dark rim, so it shows
  // on light panels and on the fill alike. A slider nobody may move is a gauge (a progress bar,
  // a car's power): a knob there would look like a bar not yet full.
  if (!interactable()) return;
  // The knob is sized from the track's thickness: 20 pixels give a knob 16 along and 30 across
  // with a rim of 3, leaving a face of 10 by 24. The rim is at least 2 pixels wide.
  const float thickness = AlongAxis(track.size(), 1 - axis);
  Vec2 centre = track.center();
  AxisOf(centre, axis) = start + at * length;
  Vec2 knob;
  AxisOf(knob, axis) = thickness * 0.8f;
  AxisOf(knob, 1 - axis) = thickness * 1.5f;
  const float rim = std::max(2.0f, thickness * 0.15f);
  UiDrawItem edge = background;
  edge.kind = UiDrawKind::SliderHandle;
  edge.color = kKnobRimColor * look;
  edge.rect = Rect{centre.x - knob.x * 0.5f, centre.y - knob.y * 0.5f, knob.x, knob.y};
  items.push_back(edge);
  UiDrawItem face = edge;
  face.color = look;
  face.rect = Rect{edge.rect.x + rim, edge.rect.y + rim, knob.x - 2.0f * rim, knob.y - 2.0f * rim};
  items.push_back(face);
}

// The fields write members directly, without clamping or events, and OnEnable brings the value
// into range later. The SetValue operation takes the normal path and notifies.
void Slider::Reflect(TypeBuilder<Slider>& builder) {
  builder.Inherit<Selectable>();
  Field(builder, "minValue", &Slider::minValue_);
  Field(builder, "maxValue", &Slider::maxValue_);
  Field(builder, "wholeNumbers", &Slider::wholeNumbers_);
  Field(builder, "value", &Slider::value_);
  Field(builder, "direction", &Slider::direction_,
        EnumNames<Direction>{{"LeftToRight", Direction::LeftToRight},
                             {"RightToLeft", Direction::RightToLeft},
                             {"BottomToTop", Direction::BottomToTop},
                             {"TopToBottom", Direction::TopToBottom}});
  Field(builder, "fillRect", &Slider::fillRect_);
  Field(builder, "handleRect", &Slider::handleRect_);
  Field(builder, "onValueChanged", &Slider::onValueChanged);
  builder.Op("SetValue", &Slider::SetValue);
}

}  // namespace engine
