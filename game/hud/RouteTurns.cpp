#include "game/hud/RouteTurns.h"

#include <cmath>

namespace game {

namespace {

// Below this sine of the angle between the street in and the street out, the route goes on.
constexpr float kStraightSine = 0.5f;

engine::Vec3 Flat(engine::Vec3 v) {
  return engine::Vec3{v.x, 0.0f, v.z};
}

}  // namespace

std::optional<JunctionTurn> NextJunction(const std::vector<engine::Vec3>& route) {
  // A junction needs the street before it, its entry and exit, and the street after it.
  if (route.size() < 4) return std::nullopt;
  const engine::Vec3 in = Flat(route[1] - route[0]);
  const engine::Vec3 out = Flat(route[3] - route[2]);
  JunctionTurn turn;
  turn.entry = route[1];
  turn.distance = in.Magnitude();
  // A start right at the junction's edge has no street in: the way through the junction shows
  // where the car is coming from.
  const engine::Vec3 arriving = turn.distance > 0.01f ? in : Flat(route[2] - route[1]);
  const float scale = arriving.Magnitude() * out.Magnitude();
  if (scale <= 1e-4f) return turn;
  // Seen from above with north up, a turn to the right bends the way clockwise.
  const float sine = (arriving.z * out.x - arriving.x * out.z) / scale;
  if (sine > kStraightSine) turn.kind = TurnKind::Right;
  if (sine < -kStraightSine) turn.kind = TurnKind::Left;
  return turn;
}

std::string Announcement(TurnKind kind) {
  switch (kind) {
    case TurnKind::Left:
      return "Turn left at the next junction";
    case TurnKind::Right:
      return "Turn right at the next junction";
    case TurnKind::Straight:
      break;
  }
  return "Go straight on at the next junction";
}

}  // namespace game
