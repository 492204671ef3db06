#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"
#include "engine/ui/EventHandlers.h"

namespace vehicle {

// The on-screen steering wheel: grab it and turn it round its centre; let go and it springs
// back. Its object's picture turns with it.
class SteeringWheel : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler,
                      public engine::IInitializePotentialDragHandler {
 public:
  // Set in the scene: how far the wheel turns to full lock, and how fast it returns (degrees
  // per second).
  float maxAngle = 270.0f;
  float returnSpeed = 540.0f;

  // -1 full left .. 1 full right.
  float Steer() const { return angle_ / maxAngle; }
  float angle() const { return angle_; }
  bool held() const { return pressedBy_ != kNone; }

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<SteeringWheel>& builder);

 private:
  static constexpr int kNone = -1000;
  // Degrees clockwise on screen from the wheel's centre to a screen point.
  float BearingOf(engine::Vec2 screenPoint) const;
  void ShowAngle();

  int pressedBy_ = kNone;
  float angle_ = 0.0f;
  float lastBearing_ = 0.0f;
};

}  // namespace vehicle
