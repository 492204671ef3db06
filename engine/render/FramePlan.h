#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vec3.h"
#include "engine/render/QualitySettings.h"

namespace engine {

class Material;
class Mesh;
struct StaticBatch;

// Renderers of one mesh and material that move on their own: one instanced draw call.
struct InstancedDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  std::vector<Matrix4> models;
};

// A run of a static batch's triangles, counted in indices from the start of its geometry.
struct IndexRange {
  uint32_t first = 0;
  uint32_t count = 0;
};

// One scene draw call: a static batch or an instanced group, by its index in the plan.
struct DrawRef {
  bool instanced = false;
  uint32_t index = 0;
};

struct ShadowPlan {
  bool enabled = false;
  bool soft = false;
  int mapSize = 1024;
  // Metres one texel of the map spans: how far lookups start off a surface.
  float texelSize = 0.1f;
  // Same value, same still casters seen the same way: the map of still scenery drawn for an
  // earlier frame can be used again, and only moving casters need drawing.
  uint64_t stillKey = 0;
  float strength = 1.0f;
  Matrix4 lightViewProjection = Matrix4::Identity();
};

// Everything one frame draws, worked out from the scene before any drawing API is touched, so
// the choices (what is culled, what is batched, how many draw calls) are testable headless.
struct FramePlan {
  bool hasCamera = false;
  int width = 0;
  int height = 0;
  Matrix4 view = Matrix4::Identity();
  Matrix4 projection = Matrix4::Identity();
  Vec3 cameraPosition;
  Color clearColor = Color::Black();
  // A sky graded from clearColor at the horizon to skyColor overhead, drawn behind everything.
  bool sky = false;
  Color skyColor = Color::Black();
  float cameraPitch = 0.0f;  // radians above the horizon the camera looks
  float tanHalfFieldOfView = 1.0f;
  // Pixel rows from the bottom up to here look at or below the horizon, where the sky is the
  // horizon's colour, as cleared: only the rows above need drawing.
  int skyFromRow = 0;
  // The parts of the screen the sky may show in, in -1..1 across and up: from the horizon's
  // cell row up, less the cells solid pieces fill wholly. Multisampled, a software renderer
  // shades every pixel the sky covers even where the town hides it.
  struct ScreenRect {
    float left, bottom, right, top;
  };
  std::vector<ScreenRect> skyRects;

  bool hasSun = false;
  Vec3 sunDirection = Vec3::Down();  // the way the light travels
  Color sunColor = Color::Black();   // colour times intensity
  Color ambient = Color::Black();

  bool fog = false;
  Color fogColor;
  float fogStart = 0.0f;
  float fogEnd = 1.0f;

  // Light worked out per vertex instead of per pixel (no highlights, no shadows).
  bool vertexLight = false;
  int textureLimit = 0;
  int samples = 0;
  ShadowPlan shadow;
  // The shadows these quality settings give a sun that casts them, whether or not this frame
  // has one: the map's edge in texels (0: none) and whether a soft sun's are drawn soft. A
  // renderer with nothing to draw can get them ready for the first frame that has.
  int shadowMapSizeAllowed = 0;
  bool softShadowsAllowed = false;

  std::vector<const StaticBatch*> batches;
  // For each of `batches`, the runs of its pieces to draw when some are out of view or hidden
  // behind others; none draws the batch whole.
  std::vector<std::vector<IndexRange>> batchRanges;
  std::vector<InstancedDraw> instanced;
  // The batches and instanced groups together, the nearest first (by the batch's centre and a
  // group's nearest member).
  std::vector<DrawRef> opaqueOrder;
  std::vector<const StaticBatch*> shadowBatches;
  std::vector<InstancedDraw> shadowInstanced;

  int DrawCalls() const { return static_cast<int>(batches.size() + instanced.size()); }
  int ShadowDrawCalls() const {
    return static_cast<int>(shadowBatches.size() + shadowInstanced.size());
  }
};

}  // namespace engine
