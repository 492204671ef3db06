#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace game {

enum class TurnKind { Straight, Left, Right };

// The next junction a route crosses, seen from its start.
struct JunctionTurn {
  TurnKind kind = TurnKind::Straight;
  engine::Vec3 entry;     // where the route enters the junction
  float distance = 0.0f;  // metres along the route from its start to the entry
};

// A route as the town plans it: its start, then the entry and exit of each junction it crosses,
// then its end. Returns the first junction, or nothing when the route reaches its end first.
std::optional<JunctionTurn> NextJunction(const std::vector<engine::Vec3>& route);

// What a driving instructor says before that junction: "Turn right at the next junction".
std::string Announcement(TurnKind kind);

}  // namespace game
