#pragma once

#include "engine/math/Color.h"

// Hue, saturation and value for the colour pickers. All three are 0..1; hue wraps round, so 1.25
// is the same hue as 0.25.
namespace engine {

// Alpha is ignored. Grays (no saturation) read hue 0.
void RGBToHSV(const Color& c, float& h, float& s, float& v);

// Saturation and value are clamped to 0..1.
Color HSVToRGB(float h, float s, float v, float a = 1.0f);

}  // namespace engine
