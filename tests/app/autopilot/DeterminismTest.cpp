#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/autopilot/LevelRun.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/vehicle/CarController.h"

namespace app {
namespace {

// Folds the exact bits of the player's pose and of every traffic car's position into a hash
// at every drawn frame: two runs agree only if every frame of them agrees.
class PoseTrace : public engine::EngineSystem {
 public:
  void Draw(engine::Scene& scene) override {
    ++frames_;
    if (vehicle::CarController* car = vehicle::CarController::ActivePlayer(scene)) {
      const engine::Transform& pose = car->gameObject().transform();
      Fold(pose.position());
      const engine::Quat rotation = pose.rotation();
      Fold(engine::Vec3{rotation.x, rotation.y, rotation.z});
      Fold(rotation.w);
      travelled_ = engine::Vec3::Distance(pose.position(), start_ ? *start_ : pose.position());
      if (!start_) start_ = pose.position();
    }
    for (traffic::TrafficCar* other : scene.FindComponents<traffic::TrafficCar>()) {
      Fold(other->gameObject().transform().position());
    }
  }

  uint64_t hash() const { return hash_; }
  int frames() const { return frames_; }
  float travelled() const { return travelled_; }

 private:
  void Fold(engine::Vec3 v) {
    Fold(v.x);
    Fold(v.y);
    Fold(v.z);
  }
  void Fold(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    hash_ = (hash_ ^ bits) * 1099511628211ull;  // FNV-1a over 32-bit words
  }

  uint64_t hash_ = 14695981039346656037ull;
  int frames_ = 0;
  float travelled_ = 0.0f;
  std::optional<engine::Vec3> start_;
};

struct Trace {
  uint64_t hash = 0;
  int frames = 0;
  float travelled = 0.0f;
  std::string printed;
};

// Level 1 with its town traffic, played by the autopilot in a fresh engine and a fresh store.
Trace PlayLevelOne() {
  engine::Engine engine;
  InstallGame(engine, Options{});
  PoseTrace& trace = engine.AddSystem(std::make_unique<PoseTrace>());
  std::ostringstream printed;
  LevelRun run(engine, 1, printed);
  EXPECT_TRUE(run.Open(false));
  EXPECT_TRUE(run.Play().completed) << printed.str();
  Trace result{trace.hash(), trace.frames(), trace.travelled(), printed.str()};
  engine.Scenes().UnloadAll();
  return result;
}

TEST(Determinism, TheSameLevelPlayedTwiceHeadlessTakesTheSamePathFrameForFrame) {
  engine::Log::SetEcho(false);
  const Trace first = PlayLevelOne();
  const Trace second = PlayLevelOne();
  engine::Log::SetEcho(true);

  ASSERT_GT(first.travelled, 50.0f) << "the car must have driven for the trace to mean anything";
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.printed, second.printed);
  EXPECT_EQ(first.hash, second.hash);
}

}  // namespace
}  // namespace app
