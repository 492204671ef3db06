#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Engine;
class Texture;

// Draws the active scene at the frame's draw phase and holds the engine's quality settings.
// Asked for with Of, it plans every frame even without a backend (headless), so draw calls,
// batches and culling are counted exactly as a window would draw them.
class RenderSystem : public EngineSystem {
 public:
  // The engine's render system, added on first use; it plans every frame from now on.
  static RenderSystem& Of(Engine& engine);
  // The same for code that only reads or sets the quality settings or captures the screen: a
  // render system added here plans nothing until a backend draws or Of asks for plans, so a
  // headless game whose settings touch the quality does not pay for frames nobody sees.
  static RenderSystem& ForSettings(Engine& engine);

  RenderSystem();
  ~RenderSystem() override;

  QualityState& quality() { return quality_; }

  // Takes over drawing; nullptr goes back to headless (and releases the old backend first, while
  // its drawing context still exists).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* backend() const { return backend_.get(); }

  // The size frames are planned for when there is no backend.
  void SetHeadlessSize(int width, int height);
  int Width() const;
  int Height() const;

  // The picture a headless capture returns (tests supply what the screen would show).
  void SetHeadlessCapture(std::shared_ptr<Texture> image) { headlessCapture_ = std::move(image); }
  // A copy of the last frame: read back from the backend, or the headless picture.
  std::shared_ptr<Texture> Capture();

  const RenderStats& LastFrame() const { return stats_; }
  uint64_t FramesPlanned() const { return framesPlanned_; }

  void Draw(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

 private:
  QualityState quality_;
  std::unique_ptr<RenderBackend> backend_;
  std::shared_ptr<Texture> headlessCapture_;
  RenderStats stats_;
  uint64_t framesPlanned_ = 0;
  bool plansWithoutBackend_ = false;
  int headlessWidth_ = 1280;
  int headlessHeight_ = 720;
};

}  // namespace engine
