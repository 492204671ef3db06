/*
 * Checks new lens settings and turns them, with the object's transform, into view and projection
 * matrices. Between OnEnable and OnDisable the camera is registered with its scene's RenderWorld,
 * which also answers the lookup of the main camera. Each clip plane is checked against the other's
 * current value, so order matters when both move: from 0.3 and 1000 to 2000 and 5000, the far
 * plane must be set first.
 */
#include "engine/render/Camera.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Fields.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& b) {
  Field(b, "fieldOfView", &Camera::fieldOfView_);
  Field(b, "nearClipPlane", &Camera::near_);
  Field(b, "farClipPlane", &Camera::far_);
  Field(b, "backgroundColor", &Camera::background_);
  Field(b, "skyColor", &Camera::sky_);
}

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  Scene* scene = engine ? engine->ActiveScene() : nullptr;
  if (scene == nullptr) return nullptr;
  RenderWorld* world = scene->FindService<RenderWorld>();
  return world ? world->MainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // Negating the accepted range also refuses NaN, which fails both comparisons.
  if (!(degrees > 1.0f && degrees < 179.0f)) {
    Log::Error(Describe() + ": field of view " + std::to_string(degrees) +
               " is outside 1..179 degrees; kept " + std::to_string(fieldOfView_));
    return;
  }
  fieldOfView_ = degrees;
}

void Camera::SetNearClipPlane(float distance) {
  if (!(distance > 0.0f && distance < far_)) {
    Log::Error(Describe() + ": near clip plane " + std::to_string(distance) +
               " must be above 0 and below the far plane " + std::to_string(far_));
    return;
  }
  near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
  if (!(distance > near_)) {
    Log::Error(Describe() + ": far clip plane " + std::to_string(distance) +
               " must lie beyond the near plane " + std::to_string(near_));
    return;
  }
  far_ = distance;
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Translate times Rotate carries camera space to world space, so its inverse brings the camera's
  // own position to the origin.
  return (Matrix4::Translate(t.position()) * Matrix4::Rotate(t.rotation())).Inverse();
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  // A zero or negative aspect falls back to a square view.
  return Matrix4::Perspective(fieldOfView_, aspect > 0.0f ? aspect : 1.0f, near_, far_);
}

void Camera::OnEnable() {
  scene().Service<RenderWorld>().Add(*this);
}

void Camera::OnDisable() {
  if (auto* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
