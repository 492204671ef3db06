#pragma once

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace traffic {

// A small town to drive in: four blocks of buildings on a square of streets, traffic going
// round every block, lights at the corners, and the player's car on the street with the drive
// camera behind it and on-screen pedals and arrows. Arrows/WASD, space and shift drive too.
class TownDemo {
 public:
  static constexpr const char* kSceneName = "DrivingDemo";

  struct Options {
    int trafficCars = 12;
    bool withInterface = true;
  };

  // Registers the scene under kSceneName with the default options.
  static void Register(engine::SceneManager& scenes);
  static void Build(engine::Scene& scene, const Options& options);
};

}  // namespace traffic
