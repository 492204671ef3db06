/*
 * Keeps one current colour and the widgets that show it in step. Start connects the widgets, and a
 * change from one of them goes through SetCurrent and then to the other displays, skipping the one
 * it came from. The widget setters report nothing, so an update cannot come back round as a new
 * change. Opening and picking from the screen have no such source and use ShowEverywhere. The
 * component's enabled state serves only the screen pick, where EnableScreenPicker takes the
 * snapshot and Update samples it until a press.
 */
#include "game/colorpicker/ColorPicker.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/HexColor.h"
#include "engine/math/Hsv.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Fields.h"
#include "game/colorpicker/PointerPosition.h"

namespace game {

void ColorPicker::Reflect(engine::TypeBuilder<ColorPicker>& b) {
  engine::RequiredField(b, "_hsbPicker", &ColorPicker::_hsbPicker);
  engine::RequiredField(b, "_colorResult", &ColorPicker::_colorResult);
  engine::RequiredField(b, "_inputHex", &ColorPicker::_inputHex);
  engine::Field(b, "OnChanged", &ColorPicker::OnChanged);
  engine::Field(b, "OnSubmit", &ColorPicker::OnSubmit);
  engine::Field(b, "OnCancel", &ColorPicker::OnCancel);
  // Open is overloaded, so the cast selects the version without arguments.
  b.Op("Open", static_cast<void (ColorPicker::*)()>(&ColorPicker::Open));
  b.Op("OpenColor", &ColorPicker::OpenColor);
  b.Op("UI_Button_Apply", &ColorPicker::UI_Button_Apply);
  b.Op("UI_Button_Cancel", &ColorPicker::UI_Button_Cancel);
  b.Op("UI_Button_Picker", &ColorPicker::UI_Button_Picker);
}

void ColorPicker::Awake() {
  _inputRgb = gameObject().GetComponent<InputColorChannels>();
  if (_inputRgb == nullptr) {
    throw std::logic_error("a colour picker needs its InputColorChannels on its own object");
  }
}

void ColorPicker::Start() {
  // Handlers hold a Ref and ask it at each call, so one that no longer resolves to a picker does
  // nothing.
  engine::Ref<ColorPicker> self(this);
  _hsbPicker->ValueChanged.Set([self](HsbPicker&, float h, float s, float v) {
    if (ColorPicker* picker = self.TryGet()) picker->HsbChanged(h, s, v);
  });
  // The channel fields report an opaque colour, so editing one of them also drops an alpha typed
  // earlier in the hexadecimal field.
  _inputRgb->ValueChanged.Set([self](InputColorChannels&, engine::Color color) {
    if (ColorPicker* picker = self.TryGet()) {
      picker->SetCurrent(color);
      picker->SetHex(color);
      picker->SetHsb(color);
    }
  });
  // A typed alpha is kept in the current colour, though neither the channel fields nor the HSB
  // widgets can show it.
  _inputHex->ValueChanged.Set([self](InputHex&, engine::Color color) {
    if (ColorPicker* picker = self.TryGet()) {
      picker->SetCurrent(color);
      picker->SetChannels(color);
      picker->SetHsb(color);
    }
  });
  // The frame step only runs during a pick from the screen.
  SetEnabled(false);
}

void ColorPicker::Open() {
  Open(engine::Color::White());
}

// ShowEverywhere goes through _inputRgb, which is null until Awake has run. Opening also raises
// OnChanged, even for the colour already current.
void ColorPicker::Open(engine::Color color) {
  gameObject().SetActive(true);
  ShowEverywhere(color);
}

void ColorPicker::OpenColor(const std::string& hex) {
  const std::optional<engine::Color> color = engine::ParseHexDigits(hex);
  if (!color) throw std::invalid_argument("\"" + hex + "\" is no colour");
  Open(*color);
}

void ColorPicker::UI_Button_Apply() {
  OnSubmit.Invoke(_currentColor);
  gameObject().SetActive(false);
}

void ColorPicker::UI_Button_Cancel() {
  OnCancel.Invoke();
  gameObject().SetActive(false);
}

void ColorPicker::UI_Button_Picker() {
  StartRoutine(EnableScreenPicker());
}

// The HSB widgets are not written back: a grey made with hue 0.6 and saturation 0 holds no hue, so
// a round trip through RGB would lose the slider's position.
void ColorPicker::HsbChanged(float hue, float saturation, float brightness) {
  const engine::Color color = engine::HSVToRGB(hue, saturation, brightness);
  SetCurrent(color);
  SetChannels(color);
  SetHex(color);
}

// The colour is stored before OnChanged is raised, so a listener that asks CurrentColor() gets the
// new one. The other displays are updated only after the listeners return.
void ColorPicker::SetCurrent(engine::Color color) {
  _currentColor = color;
  _colorResult->SetColor(color);
  OnChanged.Invoke(color);
}

void ColorPicker::SetChannels(engine::Color color) {
  _inputRgb->SetValues({color.r, color.g, color.b});
}

void ColorPicker::SetHex(engine::Color color) {
  _inputHex->SetValue(color);
}

void ColorPicker::SetHsb(engine::Color color) {
  _hsbPicker->SetColor(color);
}

void ColorPicker::ShowEverywhere(engine::Color color) {
  SetCurrent(color);
  SetChannels(color);
  SetHex(color);
  SetHsb(color);
}

engine::Routine ColorPicker::EnableScreenPicker() {
  // The snapshot must hold the whole frame, the picker itself included.
  co_await engine::EndOfFrame();
  _screenTexture = engine::ScreenCapture::CaptureScreenshotAsTexture();
  // Enabled only once the snapshot exists, because Update switches itself off without one.
  SetEnabled(true);
}

void ColorPicker::Update() {
  if (_screenTexture == nullptr) {
    SetEnabled(false);
    return;
  }
  const engine::Vec2 pointer = PointerPosition();
  const int x = static_cast<int>(pointer.x);
  // In a snapshot 1080 rows high, pointer y 0 reads row 1079 and y 1079 reads row 0.
  const int y = static_cast<int>(pointer.y);
  // The snapshot's rows run from the top, the pointer's from the bottom.
  engine::Color picked = _screenTexture->GetPixel(x, _screenTexture->height() - 1 - y).ToColor();
  // The screen has no alpha worth keeping.
  picked.a = 1.0f;
  // Runs on every frame of the pick, so OnChanged is raised even while the pointer rests.
  ShowEverywhere(picked);
  // Sampled before the check, so the press that ends the pick chooses the colour under it.
  if (engine::Input::anyKeyDown()) {
    _screenTexture.reset();
    SetEnabled(false);
  }
}

}  // namespace game
