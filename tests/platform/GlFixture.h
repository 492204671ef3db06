#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/MeshShapes.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

inline int Brightness(Color32 c) {
  return c.r + c.g + c.b;
}

// A small hidden window on the offscreen driver (Mesa's software renderer without a display),
// an engine drawing into it, and an empty scene with a camera at the origin looking down +Z.
// Frames are read back exactly as a screenshot would be.
class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The video system stays up for the whole test run, so the GL driver is loaded once and
    // stays mapped (leak reports can then name it).
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(videoUp) << SDL_GetError();
    // The driver's own allocations while a context is made are its business too (see Shot).
#ifdef __SANITIZE_ADDRESS__
    __lsan_disable();
#endif
    Log::SetEcho(false);
    Log::ClearCapture();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    options.embedded = embedded_;
    options.presentThread = presentThread_;
    window_ = std::make_unique<SdlWindow>(options);
    auto renderer =
        std::make_unique<GlRenderer>(embedded_ ? GlDialect::Embedded : GlDialect::Desktop);
    renderer->PresentThrough(window_->presenter());
    renderer->SetSize(kWidth, kHeight);
    renderer_ = renderer.get();
    engine_ = std::make_unique<Engine>();
    RenderSystem::Of(*engine_).SetBackend(std::move(renderer));
    Screen::SetResolution(kWidth, kHeight);
    engine_->Scenes().RegisterBuilder("Test", [](Scene&) {});
    ASSERT_TRUE(engine_->Scenes().LoadNow("Test"));
    GameObject& eye = scene().CreateObject("Camera");
    eye.SetTag("MainCamera");
    camera_ = &eye.AddComponent<Camera>();
    camera_->SetBackgroundColor(Color::Black());
    RenderSettings::Of(scene()).ambientLight = Color::White();
  }
  void TearDown() override {
    // The renderer goes while its context is still there.
    engine_.reset();
    window_.reset();
    Log::SetEcho(true);
  }

  Scene& scene() {
    return *engine_->ActiveScene();
  }
  std::shared_ptr<Texture> Shot() {
    // The software renderer's compiled shader code keeps small allocations that the leak
    // checker cannot trace (no frame pointers in generated code); the planning and batching
    // code these frames run is leak-checked by the headless render tests.
#ifdef __SANITIZE_ADDRESS__
    __lsan_disable();
#endif
    engine_->Frame(1.0 / 60.0);
    auto shot = renderer_->CaptureLastFrame();
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
    return shot;
  }

  std::shared_ptr<Material> MakeMaterial(Color color) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    return material;
  }
  MeshRenderer& Place(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                      Vec3 scale = Vec3::One(), Quat rotation = Quat::Identity()) {
    GameObject& object = scene().CreateObject("Shape");
    object.transform().SetPositionAndRotation(position, rotation);
    object.transform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    meshes_.push_back(renderer.mesh().TryGet() ? renderer.mesh().TryGet()->shared_from_this()
                                               : nullptr);
    materials_.push_back(renderer.sharedMaterial().TryGet()->shared_from_this());
    return renderer;
  }
  Light& Sun(Vec3 euler, LightShadows shadows) {
    GameObject& object = scene().CreateObject("Sun");
    object.transform().SetEulerAngles(euler);
    Light& light = object.AddComponent<Light>();
    light.SetShadows(shadows);
    return light;
  }

  bool embedded_ = false;
  bool presentThread_ = false;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Engine> engine_;
  GlRenderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
  // Assets stay alive for the whole test, as the asset registry keeps them in the game.
  std::vector<std::shared_ptr<Object>> meshes_;
  std::vector<std::shared_ptr<Object>> materials_;
};

}  // namespace engine::testing
