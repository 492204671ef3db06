#pragma once

#include <cstddef>

namespace engine {

// What the last frame drew, for the frame-time report and the batching tests.
struct RenderStats {
  int drawCalls = 0;        // scene draw calls, the interface excluded
  int shadowDrawCalls = 0;  // into the shadow map
  int interfaceDrawCalls = 0;
  size_t staticBatches = 0;  // batches in view
  size_t instances = 0;      // moving renderers in view
  size_t triangles = 0;      // in the scene pass
  size_t culled = 0;         // batches and renderers left out by the view
};

}  // namespace engine
