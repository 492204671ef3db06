#pragma once

#include "engine/render/FramePlan.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class RenderWorld;
class RenderSettings;

// Works out a frame: the camera's view, the sun and its shadow volume, the batches and
// instanced groups in view and in the shadow map.
class FramePlanner {
 public:
  static FramePlan Plan(RenderWorld& world, const RenderSettings& settings,
                        const QualityState& quality, int width, int height, RenderStats& stats);
  // The first pixel row, counted from the bottom of a screen `height` rows tall, that looks
  // above the horizon from a camera pitched `pitch` radians up (0 to `height`).
  static int FirstRowAboveHorizon(float pitch, float tanHalfFieldOfView, int height);

 private:
  static void PlanShadow(FramePlan& plan, const Camera& camera, const QualityState& quality,
                         float aspect);
};

}  // namespace engine
