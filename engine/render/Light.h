#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

// The sun: a directional light shining along its object's forward axis. The first enabled one
// lights the scene and casts the shadow map.
class Light : public Component {
 public:
  static void Reflect(TypeBuilder<Light>& builder);

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
  LightShadows shadows() const { return shadows_; }
  void SetShadows(LightShadows shadows) { shadows_ = shadows; }
  // 0 (no darkening) .. 1 (shadowed surfaces get only ambient light).
  float shadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float strength);

  // The direction the light travels, world space, unit length.
  Vec3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::FromBytes(255, 244, 214);
  float intensity_ = 1.0f;
  LightShadows shadows_ = LightShadows::Soft;
  float shadowStrength_ = 1.0f;
};

}  // namespace engine
