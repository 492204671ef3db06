#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/render/StaticBatcher.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Scene;

// What a scene holds for drawing: its enabled renderers, cameras and lights, kept up to date by
// the components themselves as they are enabled and disabled, so a frame never walks the tree.
// Lives as a per-scene service; it holds the scene's static batches too.
class RenderWorld {
 public:
  explicit RenderWorld(Scene& scene);

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);

  // In the order they were enabled.
  const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // The camera tagged "MainCamera", else the first enabled one; nullptr if none.
  Camera* MainCamera() const;
  // The first enabled light; nullptr if none.
  Light* Sun() const { return lights_.empty() ? nullptr : lights_.front(); }

  StaticBatcher& Batcher() { return batcher_; }

 private:
  std::vector<MeshRenderer*> renderers_;
  std::unordered_map<const MeshRenderer*, size_t> rendererSlots_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  StaticBatcher batcher_;
};

}  // namespace engine
