#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/scene/List.h"
#include "game/colorpicker/ColorPicker.h"
#include "game/core/Selections.h"

namespace game {

// Paints the current car with the colour picker: every change shows on the car's paint at once,
// Apply keeps it and Cancel puts back the colour kept last. The kept colour is one for all cars,
// read from the current car when the garage opens.
class ColorPickerDemo : public engine::Behaviour, public GarageSelections {
 public:
  // Opens the picker at the current car's paint, so opening alone changes nothing.
  void OpenPicker();

  engine::Color CommittedColor() const { return _color; }

  void Start() override;

  static void Reflect(engine::TypeBuilder<ColorPickerDemo>& b);

 private:
  engine::Material& CurrentPaint();

  // Per car, its plain paint: the garage's own materials.
  engine::List<engine::Ref<engine::Material>> _material =
      engine::List<engine::Ref<engine::Material>>("_material");
  engine::Ref<ColorPicker> _colorPicker;
  engine::Color _color = engine::Color::White();
};

}  // namespace game
