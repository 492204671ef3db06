/*
 * Loads a route from a JSON scene file and drives it with real physics, audio and animation, to
 * show that component values and references written in the file reach the running objects. The car
 * passes the checkpoint, the finish lights up, and the log must hold no error at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneFile.h"
#include "game/school/ArrowFace.h"
#include "game/school/Checkpoint.h"
#include "game/school/FinishPoint.h"
#include "game/school/RunComponents.h"

namespace game {
namespace {

TEST(RouteSceneData, ARouteLaidOutInAFileTakesTheCarFromCheckpointToFinish) {
  engine::Log::SetEcho(false);
  engine::Log::ClearCapture();
  // Registration comes before loading, since the loader has to build these components from the
  // file's text.
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimComponents();
  RegisterRunComponents();
  engine::Engine engine;
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  engine::AudioSystem::Install(engine);
  engine.Scenes().RegisterBuilder("Route", [](engine::Scene& scene) {
    engine::SceneFile::Load(scene, DRIVETOWN_FIXTURES "/run/route.json");
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Route"));
  engine.RunFrames(1, 0.02);
  engine::Scene& scene = *engine.ActiveScene();
  engine::GameObject& checkpoint = *scene.Find("Level/Checkpoint");
  engine::GameObject& finish = *scene.Find("Level/Finish");
  ArrowFace& arrow = *scene.Find("Level/Arrow")->GetComponent<ArrowFace>();
  // An arrow left at its default turns at 5 degrees a second, so 90 can only come from the file.
  EXPECT_EQ(arrow.rotationSpeed, 90.0f);
  EXPECT_EQ(arrow.cam.TryGet(), &checkpoint.transform());
  EXPECT_EQ(finish.GetComponent<FinishPoint>()->POS.TryGet(),
            &scene.Find("Level/Finish/Pose")->transform());

  scene.Find("Car")->transform().SetPosition({0, 0, 0});
  engine.RunFrames(2, 0.02);
  EXPECT_TRUE(finish.activeSelf());
  EXPECT_TRUE(checkpoint.GetComponent<engine::Animator>()->enabled());
  EXPECT_EQ(arrow.cam.TryGet(), &finish.transform());
  // Outlasts the time a passed checkpoint lingers before it hides.
  engine.RunFor(2.0, 0.02);
  EXPECT_FALSE(checkpoint.activeSelf());
  // Covers everything logged since the capture was cleared, loading included.
  for (const engine::LogLine& line : engine::Log::Captured()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace game
