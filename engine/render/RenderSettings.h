#pragma once

#include "engine/math/Color.h"

namespace engine {

class Scene;

// A scene's lighting environment: the ambient light every surface gets and the distance fog
// that hides the far clip plane. One per scene, made on first use with default values.
class RenderSettings {
 public:
  explicit RenderSettings(Scene& scene);
  static RenderSettings& Of(Scene& scene);

  Color ambientLight = Color{0.36f, 0.38f, 0.44f, 1.0f};
  bool fog = false;
  Color fogColor = Color{0.62f, 0.7f, 0.78f, 1.0f};
  // Linear fog: clear up to the start distance, only fog colour from the end distance on.
  float fogStartDistance = 60.0f;
  float fogEndDistance = 240.0f;
};

}  // namespace engine
