/*
 * Links the picker's events to the current car's material: changes go straight to the paint, while
 * _color holds what Cancel restores.
 */
#include "game/colorpicker/ColorPickerDemo.h"

#include "engine/scene/Fields.h"

namespace game {

void ColorPickerDemo::Reflect(engine::TypeBuilder<ColorPickerDemo>& b) {
  engine::Field(b, "_material", &ColorPickerDemo::_material);
  engine::RequiredField(b, "_colorPicker", &ColorPickerDemo::_colorPicker);
  b.Op("OpenPicker", &ColorPickerDemo::OpenPicker);
}

// Looked up anew at each call, so the handlers follow a change of PlayerNo. _material needs an
// entry for each value it can take.
engine::Material& ColorPickerDemo::CurrentPaint() {
  return *_material[PlayerNo];
}

void ColorPickerDemo::Start() {
  engine::Ref<ColorPickerDemo> self(this);
  _colorPicker->OnChanged.AddListener([self](engine::Color color) {
    if (ColorPickerDemo* demo = self.TryGet()) demo->CurrentPaint().SetColor(color);
  });
  _colorPicker->OnSubmit.AddListener([self](engine::Color color) {
    if (ColorPickerDemo* demo = self.TryGet()) demo->_color = color;
  });
  _colorPicker->OnCancel.AddListener([self] {
    if (ColorPickerDemo* demo = self.TryGet()) demo->CurrentPaint().SetColor(demo->_color);
  });
  // Gives Cancel a colour to restore before anything has been applied.
  _color = CurrentPaint().color();
}

void ColorPickerDemo::OpenPicker() {
  _colorPicker->Open(CurrentPaint().color());
}

}  // namespace game
