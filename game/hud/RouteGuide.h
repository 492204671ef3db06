#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"
#include "game/hud/RouteTurns.h"
#include "packages/town/TownLayout.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace town {
class TownGrid;
}

namespace game {

// Plans the way from the player's car to the live goal (where the guide arrow points) along the
// town's right-hand lanes, every frame, and says the next turn in words as the car nears its
// junction. The minimap draws the same plan. Once said, a turn stays said until the car has
// driven out of its junction: planned from inside a junction, halfway round a corner, the way
// on can look like quite another turn.
class RouteGuide : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<town::TownGrid> town;
  engine::Ref<engine::Text> TurnText;
  // Shown while there is a turn to announce (the text's backing); may be left empty.
  engine::Ref<engine::GameObject> TurnPanel;
  // Metres before a junction at which a turn is announced; going straight on is said later.
  float turnDistance = 45.0f;
  float straightDistance = 25.0f;

  // The goal the arrow points at, if the run has one now.
  engine::Transform* Goal() const;
  // The car's position, if there is a car.
  std::optional<engine::Vec3> CarPosition() const;
  // From the car to the goal; empty without either.
  const std::vector<engine::Vec3>& route() const { return route_; }
  // The announcement shown (empty when none).
  const std::string& announced() const { return announced_; }
  // The junction the announcement is about.
  const std::optional<JunctionTurn>& next() const { return next_; }

  static void Reflect(engine::TypeBuilder<RouteGuide>& b);

  void Update() override;

 private:
  void Plan();

  // The announced turn and its junction, while the car is on its way there or inside it.
  struct Held {
    JunctionTurn turn;
    town::JunctionId at;
  };

  std::vector<engine::Vec3> route_;
  std::optional<JunctionTurn> next_;
  // The junction the plan's next turn is at, and the one the car is inside, if any.
  std::optional<town::JunctionId> nextAt_;
  std::optional<town::JunctionId> carAt_;
  std::optional<Held> held_;
  std::string announced_;
};

}  // namespace game
