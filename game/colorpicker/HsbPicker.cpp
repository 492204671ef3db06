/*
 * Joins the hue slider and the saturation/brightness square into one HSB value. The parts
 * themselves hold the state: whichever moves, all three numbers are read from them and reported
 * together.
 */
#include "game/colorpicker/HsbPicker.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/math/Hsv.h"
#include "engine/scene/Fields.h"

namespace game {

void HsbPicker::Reflect(engine::TypeBuilder<HsbPicker>& b) {
  engine::RequiredField(b, "_colorSlider", &HsbPicker::_colorSlider);
  engine::RequiredField(b, "_imageColor", &HsbPicker::_imageColor);
}

void HsbPicker::Awake() {
  _picker = gameObject().GetComponent<RectPicker>();
  if (_picker == nullptr) throw std::logic_error("an HSB picker needs a RectPicker beside it");
}

void HsbPicker::Start() {
  engine::Ref<HsbPicker> self(this);
  _colorSlider->ValueChanged.Set([self](ColorSlider&, float hue) {
    if (HsbPicker* picker = self.TryGet()) picker->HueChanged(hue);
  });
  _picker->ValueChanged.Set([self](RectPicker&, engine::Vec2) {
    if (HsbPicker* picker = self.TryGet()) {
      picker->ValueChanged.Raise(*picker, picker->Hue(), picker->Saturation(),
                                 picker->Brightness());
    }
  });
}

// Full saturation and brightness give the pure hue, whatever the square's own point is.
void HsbPicker::Tint(float hue) {
  _imageColor->SetColor(engine::HSVToRGB(hue, 1.0f, 1.0f));
}

void HsbPicker::HueChanged(float hue) {
  Tint(hue);
  ValueChanged.Raise(*this, Hue(), Saturation(), Brightness());
}

// The slider is moved silently, so HueChanged does not run and the tint has to be set here.
// Saturation goes to the square's x and brightness to its y, as the getters read them.
void HsbPicker::SetColor(engine::Color color) {
  float h = 0.0f, s = 0.0f, v = 0.0f;
  engine::RGBToHSV(color, h, s, v);
  _colorSlider->SetValue(h);
  Tint(h);
  _picker->SetNormalizedValue({s, v});
}

}  // namespace game
