#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace town {
class TownGrid;
}

namespace game {

class RouteGuide;
class TrafficLight;

// A map of the whole town in a corner of the screen, north up: the streets, the lights, stop
// signs and zebra crossings, the live goal, the way to it as the route guide plans it, and the
// car with a nose showing its heading. The lights the level judges show their live colour.
//
// It sits on an interface object whose size is the map's; the map's parts are built under it
// once the town exists.
class Minimap : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<town::TownGrid> town;
  engine::Ref<RouteGuide> guide;

  // Where a point of the world lies on the map, relative to the map's centre (interface units).
  engine::Vec2 MapPoint(engine::Vec3 world) const;
  // The goal's marker; hidden while there is no goal.
  engine::RectTransform* GoalMarker() const { return goal_.TryGet(); }
  engine::RectTransform* CarMarker() const { return car_.TryGet(); }
  // How many route dots are showing.
  int RouteDotsShown() const { return dotsShown_; }

  static void Reflect(engine::TypeBuilder<Minimap>& b);

  void Update() override;

 private:
  struct JudgedLight {
    engine::Ref<TrafficLight> light;
    engine::Ref<engine::Image> mark;
  };

  bool Build();
  engine::Image& AddMark(const char* name, engine::Vec2 at, engine::Vec2 size, engine::Color color);
  void FindJudgedLights();
  void ShowRoute();
  void ShowCar();

  bool built_ = false;
  bool lightsFound_ = false;
  engine::Vec3 centre_;
  float scale_ = 1.0f;  // interface units per metre
  std::vector<engine::Ref<engine::RectTransform>> dots_;
  int dotsShown_ = 0;
  engine::Ref<engine::RectTransform> goal_;
  engine::Ref<engine::RectTransform> car_;
  std::vector<engine::Ref<engine::RectTransform>> nose_;
  std::vector<engine::Vec3> lightJunctions_;  // world centres, in the scene's order
  std::vector<engine::Ref<engine::Image>> lightMarks_;
  std::vector<JudgedLight> judged_;
};

}  // namespace game
