/*
 * Runs a frame in two steps: FramePlanner turns the scene's RenderWorld and settings into a plan,
 * and the backend, if there is one, draws it. Both steps write into the same stats, which keep the
 * last planned frame's figures. Size and capture requests go to the backend when one is set and
 * otherwise to the headless values.
 */
#include "engine/render/RenderSystem.h"

#include <chrono>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FramePlanner.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Nothing turns the flag off again, so a single call makes a headless engine plan each drawn frame
// from then on, even if the system was first added through ForSettings.
RenderSystem& RenderSystem::Of(Engine& engine) {
  RenderSystem& system = ForSettings(engine);
  system.plansWithoutBackend_ = true;
  return system;
}

RenderSystem& RenderSystem::ForSettings(Engine& engine) {
  if (auto* existing = engine.FindSystem<RenderSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<RenderSystem>());
}

RenderSystem::RenderSystem() : quality_(QualitySettings::Level(1)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // Assignment alone would store the new pointer before deleting the old backend. After a reset,
  // backend_ is already null while the old one is destroyed.
  backend_.reset();
  backend_ = std::move(backend);
}

void RenderSystem::SetHeadlessSize(int width, int height) {
  // One bad value rejects both: 1920x0 on a fresh system leaves 1280x720 in place.
  if (width <= 0 || height <= 0) {
    Log::Error("RenderSystem: a screen of " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels is impossible; kept " + std::to_string(headlessWidth_) + "x" +
               std::to_string(headlessHeight_));
    return;
  }
  headlessWidth_ = width;
  headlessHeight_ = height;
}

int RenderSystem::Width() const {
  return backend_ ? backend_->Width() : headlessWidth_;
}

int RenderSystem::Height() const {
  return backend_ ? backend_->Height() : headlessHeight_;
}

std::shared_ptr<Texture> RenderSystem::Capture() {
  if (backend_) return backend_->CaptureLastFrame();
  if (headlessCapture_) {
    // The caller gets its own pixels, so editing the result does not change the supplied picture
    // for later captures.
    auto copy = std::make_shared<Texture>(headlessCapture_->width(), headlessCapture_->height());
    copy->MutablePixels() = headlessCapture_->Pixels();
    return copy;
  }
  Log::Warning(
      "ScreenCapture: nothing is drawn headless and no picture was supplied; "
      "returning a black screen");
  auto black = std::make_shared<Texture>(headlessWidth_, headlessHeight_);
  for (auto& pixel : black->MutablePixels()) pixel = Color32{0, 0, 0, 255};
  return black;
}

void RenderSystem::Draw(Scene& scene) {
  if (!backend_ && !plansWithoutBackend_) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const FramePlan plan = FramePlanner::Plan(scene.Service<RenderWorld>(), RenderSettings::Of(scene),
                                            quality_, Width(), Height(), stats_);
  ++framesPlanned_;
  const Clock::time_point planned = Clock::now();
  // Written after planning, because Plan gets the same stats object to fill and could otherwise
  // overwrite it.
  stats_.planSeconds = std::chrono::duration<double>(planned - start).count();
  if (backend_) {
    backend_->DrawFrame(scene, plan, stats_);
    stats_.submitSeconds = std::chrono::duration<double>(Clock::now() - planned).count();
  }
}

void RenderSystem::SceneUnloading(Scene& scene) {
  if (backend_) backend_->SceneUnloading(scene);
}

}  // namespace engine
