/*
 * Sets up a small scene for render tests and gives them short ways to fill it and run it. SetUp
 * must have loaded the scene before the helpers are used, as they all work on the engine's active
 * scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/MeshShapes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"

namespace engine::testing {

// A running engine with the render system planning frames headless, an empty scene with a camera
// at the origin looking down +Z, and a box mesh with two materials to place.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps expected errors out of the test output; TearDown turns the echo back on for later
    // tests.
    Log::SetEcho(false);
    Log::ClearCapture();
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
    // Asking for the render system is what makes it plan headless frames.
    render_ = &RenderSystem::Of(engine_);
    GameObject& eye = scene().CreateObject("Camera");
    eye.SetTag("MainCamera");
    camera_ = &eye.AddComponent<Camera>();
    red_->SetColor(Color::Red());
    blue_->SetColor(Color::Blue());
  }
  void TearDown() override { Log::SetEcho(true); }

 public:
  Scene& scene() { return *engine_.ActiveScene(); }
  // Runs one frame of 1/60 s. The result is a reference, so copy it to compare it with a later
  // frame.
  const RenderStats& Frame() {
    engine_.Frame(1.0 / 60.0);
    return render_->LastFrame();
  }
  StaticBatcher& batcher() { return scene().Service<RenderWorld>().Batcher(); }

  // All boxes share the one unit mesh, so they differ only in place, material, parent and static
  // flag.
  MeshRenderer& Box(Vec3 position, std::shared_ptr<Material> material, bool isStatic,
                    GameObject* parent = nullptr) {
    GameObject& object = scene().CreateObject("Box", parent);
    object.transform().SetPosition(position);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(box_);
    renderer.SetSharedMaterial(std::move(material));
    renderer.SetStatic(isStatic);
    return renderer;
  }
  Light& Sun(LightShadows shadows) {
    GameObject& object = scene().CreateObject("Sun");
    object.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    Light& light = object.AddComponent<Light>();
    light.SetShadows(shadows);
    return light;
  }

  // Declared first and so destroyed last, after the mesh and material handles below. The two raw
  // pointers refer to objects that the engine holds.
  Engine engine_;
  RenderSystem* render_ = nullptr;
  Camera* camera_ = nullptr;
  std::shared_ptr<Mesh> box_ = MeshShapes::Box(Vec3::One());
  std::shared_ptr<Material> red_ = std::make_shared<Material>();
  std::shared_ptr<Material> blue_ = std::make_shared<Material>();
};

}  // namespace engine::testing
