/*
 * Registers the component types of the colour picker, and the demo that uses it, with the engine.
 */
#include "game/colorpicker/ColorPickerComponents.h"

#include "engine/core/GameObject.h"
#include "game/colorpicker/ColorPicker.h"
#include "game/colorpicker/ColorPickerDemo.h"
#include "game/colorpicker/ColorSlider.h"
#include "game/colorpicker/HsbPicker.h"
#include "game/colorpicker/InputChannel.h"
#include "game/colorpicker/InputColorChannels.h"
#include "game/colorpicker/InputHex.h"
#include "game/colorpicker/PointerTrackerArea.h"
#include "game/colorpicker/RectPicker.h"

namespace game {

// Each call registers one type, so a component added to the picker needs its own line. Parts stand
// before the components that use them, with the demo last.
void RegisterColorPickerComponents() {
  engine::RegisterComponent<InputChannel>();
  engine::RegisterComponent<InputColorChannels>();
  engine::RegisterComponent<InputHex>();
  engine::RegisterComponent<PointerTrackerArea>();
  engine::RegisterComponent<ColorSlider>();
  engine::RegisterComponent<RectPicker>();
  engine::RegisterComponent<HsbPicker>();
  engine::RegisterComponent<ColorPicker>();
  engine::RegisterComponent<ColorPickerDemo>();
}

}  // namespace game
