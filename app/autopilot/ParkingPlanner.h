#pragma once

#include <string>
#include <vector>

namespace app {

// A place and heading on the ground: x and z as in the scene, `yaw` in radians about the up
// axis, so the nose points along (sin yaw, cos yaw) and a positive change turns it to the right.
struct GroundPose {
  float x = 0.0f;
  float z = 0.0f;
  float yaw = 0.0f;
};

// A box standing on the ground, seen from above: its centre, half its extent to its right and
// half its extent along its forward, turned by `yaw` like a pose.
struct GroundBox {
  float x = 0.0f;
  float z = 0.0f;
  float halfWidth = 0.5f;
  float halfLength = 0.5f;
  float yaw = 0.0f;
};

// What the planner needs to know of a car: its outline seen from above and how tightly it turns.
// Poses of the car are taken at the middle of its rear axle, the point a car turns about.
struct CarFootprint {
  float wheelbase = 2.6f;
  // From the rear axle forward to the middle of the outline, metres.
  float rearAxleToCentre = 0.0f;
  float length = 4.1f;
  float width = 1.8f;
  // The front wheels' greatest angle at walking pace, degrees.
  float maxSteerDegrees = 35.0f;

  // The outline round a rear-axle pose, grown by `margin` on every side.
  GroundBox Outline(GroundPose rearAxle, float margin) const;
};

// One stretch of a parking manoeuvre driven in one direction: rear-axle poses about 0.1 m
// apart, from where it starts to the cusp where the car stops to change direction.
struct PathSegment {
  bool reverse = false;
  std::vector<GroundPose> poses;

  float Length() const;
};

// Plans low-speed manoeuvres: from a start pose to a goal pose, forward and in reverse, with
// arcs no tighter than the car can turn, keeping the outline clear of the obstacles.
//
// The search is over a grid of places and headings, trying short arcs at full and half lock
// either way and straight, forwards and backwards, and is guided by the length of the shortest
// way round the obstacles for a point. Reversing and changing direction cost extra, so the
// plan prefers driving forwards and few cusps. Whenever the goal lies straight ahead or behind,
// a straight run to it is tried at once.
class ParkingPlanner {
 public:
  struct Settings {
    // Room kept round the outline, metres, tried in turn: the first that finds a way wins.
    std::vector<float> margins{0.3f, 0.18f, 0.08f};
    float cell = 0.4f;      // metres
    int headings = 72;      // heading cells round the circle
    float step = 0.7f;      // arc length of one move, metres
    float lockUsed = 0.8f;  // the share of the wheels' full angle the plan turns with
    float reverseCost = 1.6f;
    float cuspCost = 4.0f;  // metres' worth per change of direction
    float steerChangeCost = 0.4f;
    // Arrival: how far off the goal's place along its heading and across it, and how far off
    // its heading, still counts as there.
    float arriveAlong = 0.3f;
    float arriveAcross = 0.15f;
    float arriveDegrees = 4.0f;
    // Room round the start and goal the search may use, metres.
    float border = 12.0f;
    int maxExpansions = 400000;
  };

  struct Plan {
    bool found = false;
    std::string why;  // when not found: why not
    float margin = 0.0f;
    int expansions = 0;
    std::vector<PathSegment> segments;

    int Cusps() const { return segments.empty() ? 0 : static_cast<int>(segments.size()) - 1; }
  };

  explicit ParkingPlanner(CarFootprint car) : car_(car) {}
  ParkingPlanner(CarFootprint car, Settings settings) : car_(car), settings_(std::move(settings)) {}

  // `arrival`, when given, is a zone round the goal that takes the car over the moment it
  // touches it and draws it into the goal in a straight sweep, turning as it goes: the plan
  // touches it only where that sweep is clear of the obstacles. Where no way keeps to that,
  // the plan touches the zone as it must.
  Plan Find(GroundPose start, GroundPose goal, const std::vector<GroundBox>& obstacles,
            const GroundBox* arrival = nullptr) const;

  // Whether a pose is near enough the goal to count as there (the settings' arrival).
  bool Arrived(GroundPose pose, GroundPose goal) const;
  // Whether the outline at `rearAxle`, grown by `margin`, overlaps any of the boxes.
  bool Hits(GroundPose rearAxle, float margin, const std::vector<GroundBox>& obstacles) const;

  // Two boxes overlap (separating axes).
  static bool Overlap(const GroundBox& a, const GroundBox& b);
  // The pose reached after `distance` metres (negative backwards) on a circle of `curvature`
  // (1/m, positive to the right; 0 straight).
  static GroundPose Drive(GroundPose from, float curvature, float distance);
  // An angle brought into (-pi, pi].
  static float WrapAngle(float radians);

  const CarFootprint& car() const { return car_; }
  const Settings& settings() const { return settings_; }

 private:
  Plan Search(GroundPose start, GroundPose goal, const std::vector<GroundBox>& obstacles,
              const GroundBox* zone, float margin, int budget) const;

  CarFootprint car_;
  Settings settings_;
};

}  // namespace app
