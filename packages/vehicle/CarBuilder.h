#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class Scene;
}

namespace vehicle {

class CarController;

// Puts a complete drivable car into a scene: body with its rigid body and collider, four wheels,
// lamps wired to the controller. The game's car templates and the demo start from it.
class CarBuilder {
 public:
  struct Options {
    std::string name = "Car";
    engine::Vec3 position;  // of the car's origin, which rides kWheelRadius above the road
    float yaw = 0.0f;       // degrees
    float mass = 1200.0f;   // kg
    std::string paint = "Vehicle.PlayerPaint";
    engine::Color color = engine::Color::FromBytes(205, 205, 205);
    std::string tag = "Player";
  };

  static CarController& Build(engine::Scene& scene, const Options& options);
};

}  // namespace vehicle
