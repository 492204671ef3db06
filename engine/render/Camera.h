#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"

namespace engine {

// A perspective view of the scene. The far clip plane is the view distance: nothing beyond it
// is drawn, and the fog is expected to hide the cut.
class Camera : public Component {
 public:
  static void Reflect(TypeBuilder<Camera>& builder);

  // The enabled camera tagged "MainCamera" in the active scene, else the first enabled camera;
  // nullptr when there is none.
  static Camera* main();

  float fieldOfView() const { return fieldOfView_; }
  // Vertical angle in degrees; values outside (1, 179) are refused with a logged error.
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  // Refused with a logged error unless 0 < near < far.
  void SetNearClipPlane(float distance);
  void SetFarClipPlane(float distance);
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  // The colour overhead. With an alpha above 0 the sky is a gradient from the background colour
  // at the horizon up to this one; with 0 (the default) it is the plain background colour.
  Color skyColor() const { return sky_; }
  void SetSkyColor(Color color) { sky_ = color; }

  // World to camera: the object's position and rotation, its scale ignored.
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Color background_ = Color::FromBytes(122, 160, 200);
  Color sky_ = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
