#pragma once

#include <cstddef>

namespace engine {

// What the last frame drew, for the frame-time report and the batching tests.
struct RenderStats {
  int drawCalls = 0;        // scene draw calls, the interface excluded
  int shadowDrawCalls = 0;  // into the shadow map
  int interfaceDrawCalls = 0;
  size_t staticBatches = 0;    // batches in view
  size_t instances = 0;        // moving renderers in view
  size_t triangles = 0;        // in the scene pass
  size_t culled = 0;           // batches and renderers left out by the view or as too small
  size_t occluded = 0;         // pieces of batches and moving renderers hidden behind houses
  size_t farBatches = 0;       // of the batches in view, those drawn with their far version
  double planSeconds = 0.0;    // walking the scene to plan the frame
  double submitSeconds = 0.0;  // handing the plan to the drawing API, waits included
  // Of that, waiting for the driver to finish each pass (measured only when profiling: the
  // waits themselves cost the overlap of the game's work with the driver's).
  double driverWaitSeconds = 0.0;
};

}  // namespace engine
