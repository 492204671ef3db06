#pragma once

#include <memory>

namespace engine {

class Scene;
class Texture;
struct FramePlan;
struct RenderStats;

// A drawing API behind the render system: it draws a planned frame and the scene's interface
// on top, and can read back the last frame it drew.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Pixel size of what is drawn into (high-DPI screens give more pixels than window points).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Draws the frame; adds the interface's draw calls to the stats.
  virtual void DrawFrame(Scene& scene, const FramePlan& plan, RenderStats& stats) = 0;
  // The last frame drawn, row 0 at the top.
  virtual std::shared_ptr<Texture> CaptureLastFrame() = 0;
  // The scene's batches and meshes are going away: drop what was uploaded for them.
  virtual void SceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
