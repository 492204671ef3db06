#include "game/hud/RouteGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Fields.h"
#include "game/school/ArrowFace.h"
#include "game/school/Player.h"
#include "packages/town/TownGrid.h"

namespace game {

void RouteGuide::Reflect(engine::TypeBuilder<RouteGuide>& b) {
  engine::Field(b, "town", &RouteGuide::town);
  engine::Field(b, "TurnText", &RouteGuide::TurnText);
  engine::Field(b, "TurnPanel", &RouteGuide::TurnPanel);
  engine::Field(b, "turnDistance", &RouteGuide::turnDistance);
  engine::Field(b, "straightDistance", &RouteGuide::straightDistance);
}

engine::Transform* RouteGuide::Goal() const {
  ArrowFace* arrow = ArrowFace::Instance.TryGet();
  // The finish puts the arrow away: from then on there is nowhere left to go.
  if (arrow == nullptr || !arrow->gameObject().activeInHierarchy()) return nullptr;
  return arrow->cam.TryGet();
}

std::optional<engine::Vec3> RouteGuide::CarPosition() const {
  Player* player = Player::Instance.TryGet();
  if (player == nullptr) return std::nullopt;
  return player->transform().position();
}

void RouteGuide::Plan() {
  route_.clear();
  next_.reset();
  nextAt_.reset();
  carAt_.reset();
  const town::TownGrid* grid = town.TryGet();
  engine::Transform* goal = Goal();
  const std::optional<engine::Vec3> car = CarPosition();
  if (grid == nullptr || grid->layout() == nullptr || goal == nullptr || !car) return;
  route_ = grid->Route(*car, goal->position());
  if (route_.empty()) return;
  // The plan starts on the car's lane; the map draws it from the car itself.
  route_.insert(route_.begin(), *car);
  route_.push_back(goal->position());
  carAt_ = grid->JunctionAt(*car);
  // The town's plan (without the car and goal points added here) names the junctions.
  next_ = NextJunction(std::vector<engine::Vec3>(route_.begin() + 1, route_.end() - 1));
  if (!next_) return;
  next_->distance += engine::Vec3::Distance(*car, route_[1]);
  // After the car come the junction's entry and exit; between them is the junction itself.
  nextAt_ = grid->JunctionAt((route_[2] + route_[3]) * 0.5f);
}

void RouteGuide::Update() {
  Plan();
  const std::optional<town::JunctionId>& inside = carAt_;
  if (held_ && (route_.empty() || (inside != held_->at && nextAt_ != held_->at))) held_.reset();
  std::string say;
  if (held_ && inside == held_->at) {
    next_ = held_->turn;
    next_->distance = 0.0f;
    say = Announcement(next_->kind);
  } else if (next_) {
    const float within = next_->kind == TurnKind::Straight ? straightDistance : turnDistance;
    if (next_->distance <= within) {
      say = Announcement(next_->kind);
      if (nextAt_) held_ = Held{*next_, *nextAt_};
    }
  }
  announced_ = say;
  if (engine::Text* text = TurnText.TryGet()) text->SetText(say);
  if (engine::GameObject* panel = TurnPanel.TryGet()) panel->SetActive(!say.empty());
}

}  // namespace game
