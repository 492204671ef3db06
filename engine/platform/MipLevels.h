#pragma once

#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// The next smaller mipmap level of a width x height image (row 0 first): max(1, side / 2) on
// each side, every pixel the rounded mean of the 2 x 2 pixels above it (a side of 1 stays 1 and
// repeats its pixel; an odd side leaves out its last row or column, as the level's size does).
// Made on the processor: asking the driver to make them costs a software renderer a shader
// compile on the frame that first draws a texture.
std::vector<Color32> HalveImage(const std::vector<Color32>& pixels, int width, int height);

}  // namespace engine
