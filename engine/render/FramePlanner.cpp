#include "engine/render/FramePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevel.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionBuffer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

namespace {

// Folds the sun's view, the map's size and the still casters' builds into one number.
uint64_t StillShadowKey(const FramePlan& plan) {
  uint64_t key = 1469598103934665603ull;
  auto mix = [&key](uint64_t value) {
    key ^= value;
    key *= 1099511628211ull;
  };
  for (float element : plan.shadow.lightViewProjection.m) {
    uint32_t bits = 0;
    std::memcpy(&bits, &element, sizeof bits);
    mix(bits);
  }
  mix(static_cast<uint64_t>(plan.shadow.mapSize));
  for (const StaticBatch* batch : plan.shadowBatches) mix(batch->serial);
  return key;
}

}  // namespace

FramePlan FramePlanner::Plan(RenderWorld& world, const RenderSettings& settings,
                             const QualityState& quality, int width, int height,
                             RenderStats& stats) {
  stats = RenderStats{};
  FramePlan plan;
  plan.width = width;
  plan.height = height;
  plan.textureLimit = quality.masterTextureLimit;
  plan.samples = quality.antiAliasing;
  if (quality.shadows != ShadowQuality::Disable) {
    plan.shadowMapSizeAllowed = QualitySettings::ShadowMapSize(quality.shadowResolution);
    plan.softShadowsAllowed = quality.shadows == ShadowQuality::All;
  }
  plan.ambient = settings.ambientLight;
  plan.fog = settings.fog;
  plan.fogColor = settings.fogColor;
  plan.fogStart = settings.fogStartDistance;
  plan.fogEnd = std::max(settings.fogEndDistance, settings.fogStartDistance + 0.01f);

  Camera* camera = world.MainCamera();
  world.Batcher().Update(world.Renderers());
  if (camera == nullptr) return plan;

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  plan.hasCamera = true;
  plan.view = camera->ViewMatrix();
  plan.projection = camera->ProjectionMatrix(aspect);
  plan.cameraPosition = camera->transform().position();
  plan.clearColor = plan.fog ? plan.fogColor : camera->backgroundColor();
  // Fog hides the far town in its own colour; a sky above it would show the cut.
  if (!plan.fog && camera->skyColor().a > 0.0f) {
    plan.sky = true;
    plan.skyColor = camera->skyColor();
    const Vec3 forward = camera->transform().Forward();
    plan.cameraPitch = std::asin(std::clamp(forward.y, -1.0f, 1.0f));
    plan.tanHalfFieldOfView = std::tan(camera->fieldOfView() * 0.5f * kDeg2Rad);
    plan.skyFromRow = FirstRowAboveHorizon(plan.cameraPitch, plan.tanHalfFieldOfView, height);
  }

  if (Light* sun = world.Sun()) {
    plan.hasSun = true;
    plan.sunDirection = sun->Direction();
    plan.sunColor = sun->color() * sun->intensity();
    plan.sunColor.a = 1.0f;
    const bool wanted = sun->shadows() != LightShadows::None;
    if (wanted && quality.shadows != ShadowQuality::Disable && sun->shadowStrength() > 0.0f) {
      plan.shadow.enabled = true;
      plan.shadow.soft =
          sun->shadows() == LightShadows::Soft && quality.shadows == ShadowQuality::All;
      plan.shadow.mapSize = QualitySettings::ShadowMapSize(quality.shadowResolution);
      plan.shadow.strength = sun->shadowStrength();
      PlanShadow(plan, *camera, quality, aspect);
    }
  }

  // Light per vertex cannot show a shadow, so shadows asked for on top of it take per-pixel light.
  plan.vertexLight = quality.vertexLight && !plan.shadow.enabled;

  const Frustum view = Frustum::FromMatrix(plan.projection * plan.view);
  const Frustum shadowVolume = Frustum::FromMatrix(plan.shadow.lightViewProjection);

  // The shadow map takes the versions the view takes, so a shadow matches what casts it.
  const DetailView detailView = DetailView::Of(plan.cameraPosition, height, camera->fieldOfView());
  std::vector<const StaticBatch*> inView;
  for (const auto& batch : world.Batcher().Batches()) {
    const Detail detail = ChooseDetail(batch->bounds, batch->pieceSize, detailView);
    const bool shown = Shows(batch->version, detail);
    if (!shown || batch->indexCount == 0) {
      // A near and a far batch of the same pieces are one thing left out: counted by the one
      // the detail picks, or by the near one when neither shows.
      if (shown || (detail == Detail::Hidden && batch->version != BatchVersion::Far)) {
        ++stats.culled;
      }
      continue;
    }
    if (view.Intersects(batch->bounds)) {
      inView.push_back(batch.get());
    } else {
      ++stats.culled;
    }
    if (plan.shadow.enabled && batch->castShadows && shadowVolume.Intersects(batch->bounds)) {
      plan.shadowBatches.push_back(batch.get());
    }
  }

  if (plan.shadow.enabled) plan.shadow.stillKey = StillShadowKey(plan);

  // Solid pieces drawn this frame hide what stands wholly behind them; then each batch draws
  // only its pieces in view and not hidden, in as few runs of its geometry as they make.
  OcclusionBuffer occlusion;
  occlusion.Begin(plan.view, camera->fieldOfView(), camera->nearClipPlane(), width, height);
  for (const StaticBatch* batch : inView) {
    for (const StaticBatch::Piece& piece : batch->pieces) {
      if (piece.occluder && view.Intersects(piece.bounds)) {
        occlusion.AddBox(piece.boxMin, piece.boxMax, piece.matrix);
      }
    }
  }
  if (plan.sky) {
    const float across = 2.0f / static_cast<float>(occlusion.columns());
    const float up = 2.0f / static_cast<float>(occlusion.rows());
    const int horizonRow = plan.skyFromRow * occlusion.rows() / std::max(height, 1);
    for (const OcclusionBuffer::CellRect& cells : occlusion.OpenRects(horizonRow)) {
      plan.skyRects.push_back(
          FramePlan::ScreenRect{-1.0f + across * static_cast<float>(cells.left),
                                -1.0f + up * static_cast<float>(cells.bottom),
                                -1.0f + across * static_cast<float>(cells.right),
                                -1.0f + up * static_cast<float>(cells.top)});
    }
  }
  for (const StaticBatch* batch : inView) {
    std::vector<IndexRange> ranges;
    size_t shown = 0;
    size_t indices = 0;
    for (const StaticBatch::Piece& piece : batch->pieces) {
      if (!view.Intersects(piece.bounds)) continue;
      if (occlusion.Hides(piece.bounds)) {
        ++stats.occluded;
        continue;
      }
      ++shown;
      indices += piece.indexCount;
      if (!ranges.empty() && ranges.back().first + ranges.back().count == piece.firstIndex) {
        ranges.back().count += piece.indexCount;
      } else {
        ranges.push_back(IndexRange{piece.firstIndex, piece.indexCount});
      }
    }
    if (shown == 0) {
      ++stats.culled;
      continue;
    }
    if (shown == batch->pieces.size()) ranges.clear();
    plan.batches.push_back(batch);
    plan.batchRanges.push_back(std::move(ranges));
    stats.triangles += indices / 3;
    if (batch->version == BatchVersion::Far) ++stats.farBatches;
  }

  // Moving renderers gather by mesh and material, in the order each pair first appears.
  std::map<std::pair<const Mesh*, const Material*>, size_t> viewSlots;
  std::map<std::pair<const Mesh*, const Material*>, size_t> shadowSlots;
  auto addTo = [](std::vector<InstancedDraw>& draws,
                  std::map<std::pair<const Mesh*, const Material*>, size_t>& slots,
                  const Mesh* mesh, const Material* material, const Matrix4& model) {
    auto [slot, added] = slots.emplace(std::make_pair(mesh, material), draws.size());
    if (added) draws.push_back(InstancedDraw{mesh, material, {}});
    draws[slot->second].models.push_back(model);
  };
  for (const MeshRenderer* renderer : world.Renderers()) {
    if (renderer->isStatic()) continue;
    const Mesh* mesh = renderer->mesh().TryGet();
    const Material* material = renderer->sharedMaterial().TryGet();
    if (mesh == nullptr || material == nullptr || mesh->indices.empty()) continue;
    const Matrix4 model = renderer->transform().LocalToWorld();
    const Bounds bounds = Bounds::Transformed(mesh->BoundsMin(), mesh->BoundsMax(), model);
    if (view.Intersects(bounds) && occlusion.Hides(bounds)) {
      ++stats.occluded;
    } else if (view.Intersects(bounds)) {
      addTo(plan.instanced, viewSlots, mesh, material, model);
      stats.triangles += mesh->TriangleCount();
      ++stats.instances;
    } else {
      ++stats.culled;
    }
    if (plan.shadow.enabled && renderer->castShadows() && shadowVolume.Intersects(bounds)) {
      addTo(plan.shadowInstanced, shadowSlots, mesh, material, model);
    }
  }

  // Nearest first: hidden surfaces then fail the depth test before any shading, which is most of
  // the cost on a software renderer. The car being driven is a moving renderer a few metres
  // away, so moving groups take their place by their nearest member.
  const Vec3 eye = plan.cameraPosition;
  std::vector<std::pair<float, DrawRef>> byDistance;
  byDistance.reserve(plan.batches.size() + plan.instanced.size());
  for (size_t i = 0; i < plan.batches.size(); ++i) {
    byDistance.push_back({(plan.batches[i]->bounds.Center() - eye).SqrMagnitude(),
                          DrawRef{false, static_cast<uint32_t>(i)}});
  }
  for (size_t i = 0; i < plan.instanced.size(); ++i) {
    float nearest = std::numeric_limits<float>::max();
    for (const Matrix4& model : plan.instanced[i].models) {
      nearest = std::min(nearest, (model.MultiplyPoint3x4(Vec3::Zero()) - eye).SqrMagnitude());
    }
    byDistance.push_back({nearest, DrawRef{true, static_cast<uint32_t>(i)}});
  }
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  plan.opaqueOrder.reserve(byDistance.size());
  for (const auto& [distance, ref] : byDistance) plan.opaqueOrder.push_back(ref);

  stats.staticBatches = plan.batches.size();
  stats.drawCalls = plan.DrawCalls();
  stats.shadowDrawCalls = plan.ShadowDrawCalls();
  return plan;
}

int FramePlanner::FirstRowAboveHorizon(float pitch, float tanHalfFieldOfView, int height) {
  if (height <= 0) return 0;
  // A row at y (-1 at the bottom, 1 at the top) looks pitch + atan(y tanHalf) above the
  // horizon; the pitch is within a quarter turn, so the tangent below is finite.
  const float y = std::tan(-pitch) / std::max(tanHalfFieldOfView, 1e-6f);
  const float row = std::floor((y + 1.0f) * 0.5f * static_cast<float>(height));
  return static_cast<int>(std::clamp(row, 0.0f, static_cast<float>(height)));
}

void FramePlanner::PlanShadow(FramePlan& plan, const Camera& camera, const QualityState& quality,
                              float aspect) {
  // The shadow map covers the smallest sphere around the near part of the view, up to the
  // shadow distance: a sphere keeps the map's size steady as the camera turns, so edges don't
  // swim. Its centre lies on the view axis where near and far corners are equally distant
  // (never beyond the far end).
  const float nearDistance = camera.nearClipPlane();
  const float farDistance = std::min(camera.farClipPlane(), quality.shadowDistance);
  const float tanHalf = std::tan(camera.fieldOfView() * 0.5f * kDeg2Rad);
  const float spread = tanHalf * tanHalf * (1.0f + aspect * aspect);
  const float middle = std::min(farDistance, (nearDistance + farDistance) * (1.0f + spread) * 0.5f);
  auto cornerDistance = [&](float depth) {
    const float along = depth - middle;
    return std::sqrt(depth * depth * spread + along * along);
  };
  const float viewRadius = std::max(cornerDistance(nearDistance), cornerDistance(farDistance));
  const Transform& eye = camera.transform();
  const Vec3 wanted = eye.position() + eye.Forward() * middle;

  // The centre moves in steps of about an eighth of the radius, a whole number of texels, and
  // the map reaches that much further: the sun's view stays exactly the same while the camera
  // moves within a step, so the map of still scenery is drawn again only at each step, and
  // texel-sized steps never make shadow edges crawl.
  const float stepWanted = 0.125f * viewRadius;
  const float radius = viewRadius + stepWanted * 0.75f;  // half a step on two axes, and a bit
  const float texel = 2.0f * radius / static_cast<float>(plan.shadow.mapSize);
  const float step = std::max(1.0f, std::round(stepWanted / texel)) * texel;
  plan.shadow.texelSize = texel;

  const Vec3 direction = plan.sunDirection.Normalized();
  const Vec3 up = std::fabs(direction.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  const Quat lightRotation = Quat::LookRotation(direction, up);
  const Vec3 right = lightRotation * Vec3::Right();
  const Vec3 lightUp = lightRotation * Vec3::Up();
  auto snap = [step](float along) { return std::round(along / step) * step; };
  const Vec3 center = right * snap(Vec3::Dot(wanted, right)) +
                      lightUp * snap(Vec3::Dot(wanted, lightUp)) +
                      direction * snap(Vec3::Dot(wanted, direction));

  // Casters up to this far towards the sun still throw shadows into the covered sphere (the
  // depth range also takes the half step the centre may lie off along the light).
  const float reach = radius + 120.0f;
  const Matrix4 lightView = Matrix4::LookAt(center - direction * reach, center, up);
  const Matrix4 lightProjection =
      Matrix4::Orthographic(-radius, radius, -radius, radius, 0.0f, reach + radius + step);
  plan.shadow.lightViewProjection = lightProjection * lightView;
}

}  // namespace engine
