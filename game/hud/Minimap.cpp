/*
 * Draws the town as flat interface marks and keeps the moving ones up to date. The update first
 * tries to build the fixed parts, which also sets the centre and scale that every later conversion
 * from world to map relies on. Once a player exists, the level's lights are matched to their
 * marks, a single time. From then on each frame recolours those marks, and the route dots, goal
 * and car are moved or hidden; no marks are created after the build.
 */
#include "game/hud/Minimap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/Fields.h"
#include "game/hud/RouteGuide.h"
#include "game/rules/TrafficLight.h"
#include "game/school/Player.h"
#include "packages/town/TownGrid.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

const Color kStreet{0.80f, 0.82f, 0.86f, 1.0f};
const Color kTownLight{0.96f, 0.64f, 0.38f, 1.0f};
const Color kRed{0.90f, 0.22f, 0.27f, 1.0f};
const Color kAmber{1.0f, 0.75f, 0.10f, 1.0f};
const Color kGreen{0.20f, 0.80f, 0.35f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRoute{0.10f, 0.55f, 1.0f, 1.0f};
const Color kGoal{1.0f, 0.85f, 0.0f, 1.0f};
const Color kOutline{0.05f, 0.07f, 0.12f, 1.0f};
const Color kCar{1.0f, 1.0f, 1.0f, 1.0f};

constexpr int kDotCount = 70;
constexpr float kDotSpacing = 5.0f;  // metres between route dots, at the least
constexpr float kDotSize = 8.0f;
constexpr float kMarkSize = 13.0f;
constexpr int kNoseDots = 3;
constexpr float kMargin = 8.0f;  // interface units kept free round the town

// Red is also the answer for a value outside the listed states.
Color StateColor(TrafficLight::TrafficLightState state) {
  using State = TrafficLight::TrafficLightState;
  switch (state) {
    case State::Green:
      return kGreen;
    case State::Yellow:
    case State::RedYellow:
      return kAmber;
    case State::Red:
      break;
  }
  return kRed;
}

}  // namespace

void Minimap::Reflect(engine::TypeBuilder<Minimap>& b) {
  engine::Field(b, "town", &Minimap::town);
  engine::Field(b, "guide", &Minimap::guide);
}

// World x runs to the right and world z up the map; height is dropped. It gives meaningful points
// only after the build has set the centre and scale.
Vec2 Minimap::MapPoint(Vec3 world) const {
  return Vec2{(world.x - centre_.x) * scale_, (world.z - centre_.z) * scale_};
}

// Anchors and pivot at the middle make position (0, 0) the map's centre, which is the origin that
// MapPoint measures from.
engine::Image& Minimap::AddMark(const char* name, Vec2 at, Vec2 size, Color color) {
  auto& object = gameObject().scene().CreateObject(name, &gameObject());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(at);
  rect.SetSizeDelta(size);
  auto& image = object.AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// Returns false before creating anything when the town's layout or the map's own rectangle is not
// there yet, so the update can try again each frame without leaving duplicate marks.
bool Minimap::Build() {
  const town::TownGrid* grid = town.TryGet();
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (grid == nullptr || grid->layout() == nullptr || rect == nullptr) return false;
  const town::TownLayout& plan = *grid->layout();
  const int columns = plan.blocksX();
  const int rows = plan.blocksZ();
  const float road = plan.roadWidth();
  // Junction centres lie in the middle of the road, so half a road is added on each side to keep
  // the outer streets' full width on the map. There is one more junction than blocks each way,
  // hence the index `columns`, `rows` for the far corner.
  const Vec3 low = grid->JunctionCentre(0, 0) - Vec3{road, 0.0f, road} * 0.5f;
  const Vec3 high = grid->JunctionCentre(columns, rows) + Vec3{road, 0.0f, road} * 0.5f;
  centre_ = (low + high) * 0.5f;
  const Vec2 size = rect->sizeDelta();
  // The smaller ratio fits both directions without distortion: a 216 by 216 map leaves 200 each
  // way, and a town of 400 by 500 metres gives min(0.5, 0.4) = 0.4 units per metre.
  scale_ = std::min((size.x - 2.0f * kMargin) / (high.x - low.x),
                    (size.y - 2.0f * kMargin) / (high.z - low.z));

  // Streets never get thinner than 3 units, even where the scale alone would make them so: a 10
  // metre road at 0.2 would be 2.
  const float width = std::max(3.0f, road * scale_);
  for (int i = 0; i <= columns; ++i) {
    const Vec3 x = grid->JunctionCentre(i, 0);
    AddMark("Street", MapPoint(Vec3{x.x, 0.0f, centre_.z}), {width, (high.z - low.z) * scale_},
            kStreet);
  }
  for (int j = 0; j <= rows; ++j) {
    const Vec3 z = grid->JunctionCentre(0, j);
    AddMark("Street", MapPoint(Vec3{centre_.x, 0.0f, z.z}), {(high.x - low.x) * scale_, width},
            kStreet);
  }
  const auto at = [&](int index) {
    const town::JunctionId junction = plan.JunctionAtIndex(index);
    return grid->JunctionCentre(junction.i, junction.j);
  };
  // Indices outside the town's junctions are skipped, since the lists come from the grid component
  // and not from the layout.
  const auto inTown = [&](int index) { return index >= 0 && index < plan.JunctionCount(); };
  for (int index : grid->zebraJunctions) {
    if (!inTown(index)) continue;
    // Stripes across each street into the junction, as the crossings lie.
    const Vec2 c = MapPoint(at(index));
    const float off = width * 0.5f + 3.0f;
    AddMark("Crossing", c + Vec2{0.0f, off}, {width, 3.0f}, kWhite);
    AddMark("Crossing", c - Vec2{0.0f, off}, {width, 3.0f}, kWhite);
    AddMark("Crossing", c + Vec2{off, 0.0f}, {3.0f, width}, kWhite);
    AddMark("Crossing", c - Vec2{off, 0.0f}, {3.0f, width}, kWhite);
  }
  for (int index : grid->stopJunctions) {
    if (!inTown(index)) continue;
    const Vec2 c = MapPoint(at(index));
    AddMark("Stop", c, {kMarkSize, kMarkSize}, kRed);
    AddMark("Stop", c, {kMarkSize * 0.4f, kMarkSize * 0.4f}, kWhite);
  }
  for (int index : grid->lightJunctions) {
    if (!inTown(index)) continue;
    const Vec2 c = MapPoint(at(index));
    // The outline is 4 units larger than the light's mark, which leaves a rim of 2 units on each
    // side.
    AddMark("Light", c, {kMarkSize + 4.0f, kMarkSize + 4.0f}, kOutline);
    // The two lists grow together: entry k of one is the centre of the junction whose mark is
    // entry k of the other. FindJudgedLights relies on that.
    lightJunctions_.push_back(at(index));
    lightMarks_.push_back(
        engine::Ref<engine::Image>(AddMark("Light", c, {kMarkSize, kMarkSize}, kTownLight)));
  }
  // The dots are a fixed pool, made hidden; ShowRoute only places them and switches them on and
  // off.
  for (int d = 0; d < kDotCount; ++d) {
    auto& dot = AddMark("Route", {0.0f, 0.0f}, {kDotSize, kDotSize}, kRoute);
    dot.gameObject().SetActive(false);
    dots_.push_back(engine::Ref<engine::RectTransform>(*dot.rectTransform()));
  }
  auto& goal = AddMark("Goal", {0.0f, 0.0f}, {kMarkSize + 6.0f, kMarkSize + 6.0f}, kOutline);
  // The inner square is made under the map and then put under the outline, so moving or hiding the
  // goal's outline takes both along.
  AddMark("Inner", {0.0f, 0.0f}, {kMarkSize, kMarkSize}, kGoal)
      .gameObject()
      .SetParent(&goal.gameObject(), false);
  goal_ = engine::Ref<engine::RectTransform>(*goal.rectTransform());
  goal.gameObject().SetActive(false);
  auto& car = AddMark("Car", {0.0f, 0.0f}, {kMarkSize, kMarkSize}, kOutline);
  AddMark("Body", {0.0f, 0.0f}, {kMarkSize - 4.0f, kMarkSize - 4.0f}, kCar)
      .gameObject()
      .SetParent(&car.gameObject(), false);
  car_ = engine::Ref<engine::RectTransform>(*car.rectTransform());
  // The nose dots stay children of the map, not of the car's mark, so ShowCar has to place and
  // hide them itself.
  for (int n = 0; n < kNoseDots; ++n) {
    auto& nose = AddMark("Nose", {0.0f, 0.0f}, {5.0f, 5.0f}, kCar);
    nose_.push_back(engine::Ref<engine::RectTransform>(*nose.rectTransform()));
  }
  car.gameObject().SetActive(false);
  return true;
}

// Ties each live light to the mark of the junction it guards. Marks left without a light keep the
// plain town colour.
void Minimap::FindJudgedLights() {
  const town::TownGrid* grid = town.TryGet();
  for (TrafficLight* light : gameObject().scene().FindComponents<TrafficLight>()) {
    // A light's zone lies on its approach; the junction it guards is the one that lane meets.
    const Vec3 zone = light->transform().position();
    const auto lane = grid->LaneAt(zone);
    // A light off any lane is compared by its own position instead, so it matches only if it
    // stands within a metre of a junction's centre.
    Vec3 guarded = zone;
    if (lane) guarded = grid->JunctionCentre(lane->to.i, lane->to.j);
    for (size_t k = 0; k < lightJunctions_.size(); ++k) {
      if (Vec3::Distance(lightJunctions_[k], guarded) < 1.0f) {
        judged_.push_back({engine::Ref<TrafficLight>(*light), lightMarks_[k]});
      }
    }
  }
}

// Spreads the dots evenly along the whole route, measured over its corners and not per piece.
void Minimap::ShowRoute() {
  const RouteGuide* planner = guide.TryGet();
  static const std::vector<Vec3> kNone;
  const std::vector<Vec3>& route = planner != nullptr ? planner->route() : kNone;
  float length = 0.0f;
  for (size_t k = 1; k < route.size(); ++k) length += Vec3::Distance(route[k - 1], route[k]);
  // Long routes stretch the spacing so that the pool reaches the end: 200 metres keeps 5 between
  // dots, 700 metres needs 10.
  const float spacing = std::max(kDotSpacing, length / static_cast<float>(kDotCount));
  int shown = 0;
  float nextAt = spacing;  // the first dot lies ahead of the car's own marker
  float walked = 0.0f;
  for (size_t k = 1; k < route.size() && shown < kDotCount; ++k) {
    const float piece = Vec3::Distance(route[k - 1], route[k]);
    // `walked` is the distance up to this piece's start. With pieces of 8 and 12 metres, the dots
    // fall at 5, 10, 15 and 20; the one at 10 lies (10 - 8) / 12 of the way along the second
    // piece. Repeated points have length 0 and are passed over, which avoids dividing by it.
    while (piece > 0.0f && nextAt <= walked + piece && shown < kDotCount) {
      const Vec3 p = Vec3::Lerp(route[k - 1], route[k], (nextAt - walked) / piece);
      dots_[shown]->SetAnchoredPosition(MapPoint(p));
      dots_[shown]->gameObject().SetActive(true);
      ++shown;
      nextAt += spacing;
    }
    walked += piece;
  }
  // Only dots left over from the last frame need hiding: going from 12 to 9 switches off dots 9,
  // 10 and 11.
  for (int d = shown; d < dotsShown_; ++d) dots_[d]->gameObject().SetActive(false);
  dotsShown_ = shown;

  engine::Transform* goal = planner != nullptr ? planner->Goal() : nullptr;
  goal_->gameObject().SetActive(goal != nullptr);
  if (goal != nullptr) goal_->SetAnchoredPosition(MapPoint(goal->position()));
}

void Minimap::ShowCar() {
  Player* player = Player::Instance.TryGet();
  car_->gameObject().SetActive(player != nullptr);
  for (auto& nose : nose_) nose->gameObject().SetActive(player != nullptr);
  if (player == nullptr) return;
  const engine::Transform& body = player->transform();
  const Vec2 at = MapPoint(body.position());
  Vec2 heading{body.Forward().x, body.Forward().z};
  const float length = std::sqrt(heading.x * heading.x + heading.y * heading.y);
  // A car pointing straight up or down has no heading on the map, so the nose then points north.
  heading = length > 1e-4f ? heading * (1.0f / length) : Vec2{0.0f, 1.0f};
  for (size_t n = 0; n < nose_.size(); ++n) {
    // The dots start clear of the car's mark and step outwards: 9.5, 14.5 and 19.5 units from its
    // centre.
    nose_[n]->SetAnchoredPosition(at + heading * (kMarkSize * 0.5f + 3.0f + 5.0f * n));
  }
  car_->SetAnchoredPosition(at);
}

void Minimap::Update() {
  if (!built_) built_ = Build();
  if (!built_) return;
  if (!lightsFound_ && Player::Instance.TryGet() != nullptr) {
    // The level's own lights are live once its root is active, which the car's arrival shows.
    FindJudgedLights();
    // The search runs once, so a light that appears later is not followed.
    lightsFound_ = true;
  }
  for (JudgedLight& judged : judged_) {
    const TrafficLight* light = judged.light.TryGet();
    // Lights matched to the same mark are applied in list order, so the last one's colour stays.
    if (light != nullptr && judged.mark.IsAlive())
      judged.mark->SetColor(StateColor(light->state()));
  }
  ShowRoute();
  ShowCar();
}

}  // namespace game
