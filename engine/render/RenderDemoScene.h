#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

class SceneManager;

// Where the demo's coloured panel sits, in canvas units of the 1920 x 1080 reference canvas,
// from its upper-left corner: the screenshot test looks for it there.
inline constexpr Vec2 kDemoPanelTopLeft{60.0f, 60.0f};
inline constexpr Vec2 kDemoPanelSize{480.0f, 180.0f};
inline constexpr Color kDemoPanelColor{0.15f, 0.7f, 0.35f, 1.0f};

// Registers code-built scenes for looking at the renderer:
// "RenderDemo": a ground, a box whose shadow the sun throws onto it, and a coloured panel;
// "RenderBoxes": 2,000 static boxes in a grid under the sun, for frame-time measurements.
void RegisterRenderDemoScenes(SceneManager& scenes);

}  // namespace engine
