#pragma once

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/scene/EventBinding.h"
#include "engine/ui/Image.h"
#include "game/colorpicker/HsbPicker.h"
#include "game/colorpicker/InputColorChannels.h"
#include "game/colorpicker/InputHex.h"

namespace game {

// One colour set four ways, all kept in step: the hue slider with the saturation/brightness
// square, the red/green/blue fields, the hexadecimal field and a pick from the screen. Every
// change is reported to OnChanged (the listeners preview it), Apply reports the colour to
// OnSubmit and Cancel to OnCancel; both close the picker. Taking a colour back on Cancel is the
// listener's business: the picker keeps no history.
class ColorPicker : public engine::Behaviour {
 public:
  engine::Event<engine::Color> OnChanged;
  engine::Event<engine::Color> OnSubmit;
  engine::Event<> OnCancel;

  // Shows the picker at white.
  void Open();
  void Open(engine::Color color);
  // Open with a colour written as hexadecimal text, as scene data binds it to a button; text
  // that is no colour is refused with std::invalid_argument and opens nothing.
  void OpenColor(const std::string& hex);
  void UI_Button_Apply();
  void UI_Button_Cancel();
  // Starts a pick from the screen: after this frame is drawn, the colour under the pointer is
  // taken from a snapshot every frame until any key or button goes down.
  void UI_Button_Picker();

  engine::Color CurrentColor() const { return _currentColor; }
  bool IsPickingFromScreen() const { return _screenTexture != nullptr; }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<ColorPicker>& b);

 private:
  void HsbChanged(float hue, float saturation, float brightness);
  void SetCurrent(engine::Color color);
  void SetChannels(engine::Color color);
  void SetHex(engine::Color color);
  void SetHsb(engine::Color color);
  void ShowEverywhere(engine::Color color);
  engine::Routine EnableScreenPicker();

  engine::Ref<HsbPicker> _hsbPicker;
  engine::Ref<engine::Image> _colorResult;
  engine::Ref<InputHex> _inputHex;
  InputColorChannels* _inputRgb = nullptr;
  engine::Color _currentColor = engine::Color::White();
  // The screen as it was when the pick began, freed when the pick ends.
  std::shared_ptr<engine::Texture> _screenTexture;
};

}  // namespace game
