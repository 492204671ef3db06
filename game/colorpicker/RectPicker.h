#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "game/colorpicker/Callback.h"
#include "game/colorpicker/PointerTrackerArea.h"

namespace game {

// The saturation/brightness square: its handle marks the picked point, and every frame of a
// press reports the point under the pointer, even when it has not moved.
class RectPicker : public engine::Behaviour {
 public:
  // Sender and the point in the square's space.
  Callback<RectPicker&, engine::Vec2> ValueChanged;

  // The handle's position in the square.
  engine::Vec2 Value() const;
  void SetValue(engine::Vec2 value);
  // 0..1 of the square's size; setting it reports nothing.
  engine::Vec2 NormalizedValue() const;
  void SetNormalizedValue(engine::Vec2 value);

  void Awake() override;

  static void Reflect(engine::TypeBuilder<RectPicker>& b);

 private:
  void OnDrag(engine::Vec2 position);

  engine::Ref<engine::RectTransform> _handle;
  PointerTrackerArea* _tracker = nullptr;
};

}  // namespace game
