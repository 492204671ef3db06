#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/ui/GuiEvent.h"

namespace game {

// The showroom camera: it orbits the car on show at a fixed distance, follows the player's drag
// (a finger, or the mouse) and otherwise turns slowly by itself. The pitch stays between two
// limits; the yaw is free. A drag is told from a tap by the interface's drag events and by how
// far the pointer went between press and release.
class CameraRotate : public engine::Behaviour, public engine::IGuiEventHandler {
 public:
  // Pointer pixels become degrees by these factors (touch movement, mouse axes and idle turn).
  static constexpr float kTouchFactor = 0.008f;
  static constexpr float kMouseFactor = 0.02f;
  // A release nearer than this (pixels) to its press on either axis ends the drag at once.
  static constexpr float kTapPixels = 5.0f;
  // How long a longer drag keeps following after its release, and how often that is checked.
  static constexpr float kDragAfterglow = 0.01f;
  static constexpr double kCountingInterval = 0.02;

  engine::Ref<engine::Transform> target;
  float distance = 10.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  // Idle turning; 0 stands still.
  float rotationSpeed = 0.0f;

  // The orbit follows the pointer; shared by every showroom camera.
  static inline bool isDrag = false;
  // A press is held.
  static inline bool isMousePressed = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnGuiEvent(const engine::GuiEvent& event) override;
  void StartCounting();

  // Keeps an angle within one turn either way, then within [min, max].
  static float ClampAngle(float angle, float min, float max);

  float yaw() const { return x_; }
  float pitch() const { return y_; }

  static void Reflect(engine::TypeBuilder<CameraRotate>& b);

 private:
  static bool TouchDevice();
  static bool SecondFinger();
  engine::Vec3 PointerPosition(const engine::GuiEvent& event) const;
  void Place();
  void IdleTurn();

  float x_ = 0.0f;
  float y_ = 0.0f;
  engine::Vec3 position_;
  engine::Quat rotation_;
  float counter_ = 0.0f;
  engine::Vec3 mouseUpPosition_;
  engine::Vec3 mouseDownPosition_;
  float xMouseMoved_ = 0.0f;
  float yMouseMoved_ = 0.0f;
};

}  // namespace game
