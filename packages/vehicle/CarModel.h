#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
}

namespace vehicle {

// The look of a small hatchback made of boxes and cylinders, shared by the player's car and the
// town's traffic. Meshes and materials are shared assets, made on first use.
//
// The car's frame: origin between the wheel centres, +Z the nose, +Y up; wheels sit kWheelRadius
// above the ground at rest.
class CarModel {
 public:
  static constexpr float kLength = 4.1f;
  static constexpr float kWidth = 1.76f;
  static constexpr float kHeight = 1.45f;
  static constexpr float kWheelRadius = 0.34f;
  static constexpr float kTrackHalf = 0.76f;      // wheel centre from the middle, sideways
  static constexpr float kWheelbaseHalf = 1.32f;  // wheel centre from the middle, lengthways

  // Where the four wheels go: front left, front right, rear left, rear right.
  static std::vector<engine::Vec3> WheelPositions();
  // The body's solid box in the car's frame (centre and full size), for its collider.
  static engine::Vec3 BodyCentre();
  static engine::Vec3 BodySize();

  // A paint material by name, made with `color` the first time it is asked for.
  static engine::Ref<engine::Material> Paint(const std::string& name, engine::Color color);

  // Adds the body shell as a child "Body" of `car`.
  static engine::GameObject& AddBody(engine::GameObject& car, engine::Ref<engine::Material> paint);
  // Adds one wheel child at `position` (the wheel turns about its local X axis).
  static engine::GameObject& AddWheel(engine::GameObject& car, const std::string& name,
                                      engine::Vec3 position);
  // The lamp groups, each one child object holding its lamps: "Headlights", "BrakeLights",
  // "ReverseLights", "LeftSignal", "RightSignal". They start hidden except the headlights.
  struct Lamps {
    engine::GameObject* headlights;
    engine::GameObject* brakeLights;
    engine::GameObject* reverseLights;
    engine::GameObject* leftSignal;
    engine::GameObject* rightSignal;
  };
  static Lamps AddLamps(engine::GameObject& car);
};

}  // namespace vehicle
