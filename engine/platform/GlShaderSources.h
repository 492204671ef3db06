#pragma once

#include <string>

namespace engine {

// The shader programs the renderer uses. Their bodies are plain GLSL ES 3.0 that desktop GLSL
// 3.30 also accepts; only the first lines differ, so phones can use the same code later.
enum class GlDialect { Desktop, Embedded };

class GlShaderSources {
 public:
  static std::string Header(GlDialect dialect);
  // Lit surfaces: sun, ambient, metalness and smoothness, emission, shadow map, fog.
  // The lines that pick a variant of the lit program (put between the header and the body).
  static std::string LitDefines(bool vertexLight, int shadowTaps, bool fog, bool highlight);
  // The most the sun's highlight adds to a colour channel, per unit of sunlight, on a surface
  // of this metalness and smoothness whose colour's brightest channel is `brightest`. Below
  // one level of 255 at the scene's sun a surface is drawn without it.
  static float HighlightPeak(float metallic, float smoothness, float brightest);
  static const char* LitVertex();
  static const char* LitFragment();
  // Depth only, into the shadow map.
  static const char* DepthVertex();
  static const char* DepthFragment();
  // The interface: screen-space rectangles, images and glyphs from the font atlas.
  // A gradient sky behind the scene, from one triangle that covers the screen.
  static const char* SkyVertex();
  static const char* SkyFragment();
  static const char* UiVertex();
  static const char* UiFragment();
};

}  // namespace engine
