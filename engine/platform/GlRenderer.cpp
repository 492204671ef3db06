#include "engine/platform/GlRenderer.h"

#include <array>
#include <chrono>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/platform/GlInterfaceRenderer.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

namespace {

// Uploaded geometry not drawn for this many frames is released.
constexpr uint64_t kIdleFrames = 300;

}  // namespace

GlRenderer::LitProgram::LitProgram(GlDialect dialect, bool vertexLight, int shadowTaps, bool fog,
                                   bool highlight)
    : program(dialect, GlShaderSources::LitVertex(), GlShaderSources::LitFragment(),
              GlShaderSources::LitDefines(vertexLight, shadowTaps, fog, highlight)) {
  GlProgram& p = program;
  u = LitUniforms{p.Uniform("u_viewProjection"),
                  p.Uniform("u_lightViewProjection"),
                  p.Uniform("u_color"),
                  p.Uniform("u_mainTex"),
                  p.Uniform("u_metallic"),
                  p.Uniform("u_smoothness"),
                  p.Uniform("u_emission"),
                  p.Uniform("u_sunTravel"),
                  p.Uniform("u_sunColor"),
                  p.Uniform("u_ambient"),
                  p.Uniform("u_cameraPosition"),
                  p.Uniform("u_shadowMap"),
                  p.Uniform("u_shadowStrength"),
                  p.Uniform("u_shadowTexel"),
                  p.Uniform("u_shadowNormalOffset"),
                  p.Uniform("u_fogColor"),
                  p.Uniform("u_fogRange")};
}

GlRenderer::GlRenderer(GlDialect dialect)
    : dialect_(dialect),
      depth_(dialect, GlShaderSources::DepthVertex(), GlShaderSources::DepthFragment()),
      sky_(dialect, GlShaderSources::SkyVertex(), GlShaderSources::SkyFragment()),
      interface_(std::make_unique<GlInterfaceRenderer>(dialect)) {
  depthLightViewProjection_ = depth_.Uniform("u_lightViewProjection");
  skyHorizon_ = sky_.Uniform("u_horizon");
  skyZenith_ = sky_.Uniform("u_zenith");
  skyPitch_ = sky_.Uniform("u_pitch");
  skyTanHalf_ = sky_.Uniform("u_tanHalf");
  // The sky is drawn as rectangles of the screen, two corners a vertex.
  glGenVertexArrays(1, &skyVertexArray_);
  glGenBuffers(1, &skyBuffer_);
  glBindVertexArray(skyVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  glGenBuffers(1, &instanceBuffer_);
}

GlRenderer::~GlRenderer() {
  if (inFlight_ != nullptr) glDeleteSync(inFlight_);
  batches_.clear();
  meshes_.clear();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &skyBuffer_);
  glDeleteVertexArrays(1, &skyVertexArray_);
}

void GlRenderer::SetSize(int width, int height) {
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
}

size_t GlRenderer::GpuBytes() const {
  size_t bytes = textures_.bytes();
  for (const auto& [serial, cached] : batches_) bytes += cached.geometry->bytes();
  for (const auto& [mesh, cached] : meshes_) bytes += cached.geometry->bytes();
  return bytes;
}

void GlRenderer::DrawFrame(Scene& scene, const FramePlan& plan, RenderStats& stats) {
  ++frame_;
  // A picture of nothing but the clear, the sky and the interface (a splash, a loading screen)
  // looks the same without samples, so it is drawn straight into the window's buffer, sparing
  // the samples' clear and resolve. The samples are made all the same, though not for the
  // first picture, which the window then shows sooner, and drawn through once, so that the
  // driver's first use of them is paid while nothing is shown rather than by the first
  // scene with something in it.
  const bool nothingToDraw = plan.DrawCalls() == 0 && plan.ShadowDrawCalls() == 0;
  target_.Prepare(width_, height_, frame_ == 1 && nothingToDraw ? 0 : plan.samples);
  const std::array<int, 3> target{width_, height_, target_.samples()};
  const bool multisampled = !nothingToDraw || samplesUsedFor_ != target;
  samplesUsedFor_ = target;
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  stats.driverWaitSeconds = 0.0;
  if (plan.hasCamera && nothingToDraw && !multisampled) Rehearse(plan);
  if (plan.hasCamera && plan.shadow.enabled && !nothingToDraw) {
    DrawShadowMap(plan);
    Finish(stats);
  }

  target_.BindScene(multisampled);
  glClearColor(plan.clearColor.r, plan.clearColor.g, plan.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (plan.hasCamera && !nothingToDraw) DrawScene(plan);
  // After the scene, at the far end of the depth range: only pixels nothing covers are shaded.
  if (plan.sky) DrawSky(plan);
  Finish(stats);

  target_.Resolve(multisampled);
  stats.interfaceDrawCalls = interface_->Draw(scene, width_, height_, textures_, frame_);
  Finish(stats);
  target_.Present();
  // This frame is handed over while the one before is still being drawn, so the driver's
  // threads draw one frame while the game works out and submits the next. Then the earlier
  // one is waited for: a swap that does not wait for the picture (as without vsync, or off
  // screen) would otherwise let the driver queue frame after frame, each holding its own copy
  // of the commands and buffers.
  if (inFlight_ != nullptr) {
    glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0});
    glDeleteSync(inFlight_);
  }
  inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (frame_ % 60 == 0) Sweep();
}

void GlRenderer::Finish(RenderStats& stats) {
  if (!profiling_) return;
  const auto start = std::chrono::steady_clock::now();
  glFinish();
  stats.driverWaitSeconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::DrawSky(const FramePlan& plan) {
  if (plan.skyFromRow >= height_ || plan.skyRects.empty()) return;
  // Below the horizon the sky is the colour the frame was cleared to. Every pixel a triangle
  // covers costs the driver something even where the depth test fails (multisampled, its
  // shading too), so the rows down there are left out, and so are the parts the houses fill.
  skyCorners_.clear();
  for (const FramePlan::ScreenRect& r : plan.skyRects) {
    skyCorners_.insert(skyCorners_.end(), {r.left, r.bottom, r.right, r.bottom, r.right, r.top,
                                           r.left, r.bottom, r.right, r.top, r.left, r.top});
  }
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyCorners_.size() * sizeof(float)),
               skyCorners_.data(), GL_STREAM_DRAW);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, plan.skyFromRow, width_, height_ - plan.skyFromRow);
  glDepthMask(GL_FALSE);
  sky_.Use();
  glUniform3f(skyHorizon_, plan.clearColor.r, plan.clearColor.g, plan.clearColor.b);
  glUniform3f(skyZenith_, plan.skyColor.r, plan.skyColor.g, plan.skyColor.b);
  glUniform1f(skyPitch_, plan.cameraPitch);
  glUniform1f(skyTanHalf_, plan.tanHalfFieldOfView);
  glBindVertexArray(skyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyCorners_.size() / 2));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

GlRenderer::LitProgram& GlRenderer::Lit(const FramePlan& plan, bool highlight) {
  const int taps = plan.shadow.enabled ? (plan.shadow.soft ? 16 : 4) : 0;
  // Light per vertex has no highlight to leave out.
  highlight = highlight || plan.vertexLight;
  const int key = taps * 8 + (highlight ? 4 : 0) + (plan.fog ? 2 : 0) + (plan.vertexLight ? 1 : 0);
  std::unique_ptr<LitProgram>& variant = lit_[key];
  if (!variant) {
    variant = std::make_unique<LitProgram>(dialect_, plan.vertexLight, taps, plan.fog, highlight);
  }
  return *variant;
}

bool GlRenderer::ShowsHighlight(const Material& material, const FramePlan& plan) const {
  if (highlightsEverywhere_) return true;
  const Color c = material.color();
  const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
  const float peak = GlShaderSources::HighlightPeak(Clamp01(material.GetFloat("_Metallic")),
                                                    Clamp01(material.GetFloat("_Glossiness")),
                                                    std::max({c.r, c.g, c.b})) *
                     std::max({sun.r, sun.g, sun.b});
  return peak >= 1.0f / 255.0f;
}

void GlRenderer::UseLit(LitProgram& lit, const FramePlan& plan) {
  if (u_ == &lit) return;
  u_ = &lit;
  lit.program.Use();
  if (lit.sceneUniformsFor == scenePasses_) return;
  lit.sceneUniformsFor = scenePasses_;
  const LitUniforms& u = lit.u;
  const Matrix4 viewProjection = plan.projection * plan.view;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
  glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, plan.shadow.lightViewProjection.m);
  const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
  glUniform3f(u.sunTravel, plan.sunDirection.x, plan.sunDirection.y, plan.sunDirection.z);
  glUniform3f(u.sunColor, sun.r, sun.g, sun.b);
  glUniform3f(u.ambient, plan.ambient.r, plan.ambient.g, plan.ambient.b);
  glUniform3f(u.cameraPosition, plan.cameraPosition.x, plan.cameraPosition.y,
              plan.cameraPosition.z);
  glUniform3f(u.fogColor, plan.fogColor.r, plan.fogColor.g, plan.fogColor.b);
  glUniform2f(u.fogRange, plan.fogStart, plan.fogEnd);
  glUniform1i(u.mainTex, 0);
  if (plan.shadow.enabled) {
    glUniform1i(u.shadowMap, 1);
    glUniform1f(u.shadowStrength, plan.shadow.strength);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(plan.shadow.mapSize));
    // Two texels clear the depth a face's own texels hold even at a grazing sun.
    glUniform1f(u.shadowNormalOffset, plan.shadow.texelSize * 2.0f);
  }
}

void GlRenderer::Rehearse(const FramePlan& frame) {
  const std::array<int, 3> settings{target_.samples(), frame.shadowMapSizeAllowed,
                                    frame.softShadowsAllowed ? 1 : 0};
  if (settings == rehearsedFor_) return;
  rehearsedFor_ = settings;
  if (!rehearsalMesh_) {
    rehearsalMesh_ = std::make_shared<Mesh>();
    rehearsalMesh_->positions.assign(3, Vec3::Zero());
    rehearsalMesh_->normals.assign(3, Vec3::Up());
    rehearsalMesh_->uvs.assign(3, Vec2{});
    rehearsalMesh_->indices = {0, 1, 2};
    rehearsalTexture_ = std::make_shared<Texture>(2, 2);
    for (auto& material : rehearsalMaterials_) material = std::make_shared<Material>();
    rehearsalMaterials_[1]->SetMainTexture(rehearsalTexture_);
    // One shows a highlight and one does not, so both variants of the lit program are built.
    rehearsalMaterials_[1]->SetFloat("_Glossiness", 0.9f);
  }
  // The scenes' suns cast soft shadows where the settings allow them.
  FramePlan plan;
  plan.hasCamera = true;
  plan.samples = frame.samples;
  plan.textureLimit = frame.textureLimit;
  plan.shadow.enabled = frame.shadowMapSizeAllowed > 0;
  plan.shadow.soft = frame.softShadowsAllowed;
  plan.shadow.mapSize = plan.shadow.enabled ? frame.shadowMapSizeAllowed : plan.shadow.mapSize;
  plan.shadow.stillKey = ~stillShadowKey_;
  plan.vertexLight = frame.vertexLight && !plan.shadow.enabled;
  plan.hasSun = true;
  plan.sunColor = Color::White();
  // Still scenery goes through a batch, moving things through instances: both ways are drawn.
  StaticBatch batch;
  batch.material = rehearsalMaterials_[0].get();
  batch.serial = ~uint64_t{0};
  batch.vertexCount = 3;
  batch.indexCount = 3;
  batch.pieces.push_back(
      StaticBatch::Piece{rehearsalMesh_, Matrix4::Identity(), {}, 0, 3, false, {}, {}});
  plan.batches = {&batch};
  plan.batchRanges.emplace_back();
  plan.shadowBatches = {&batch};
  for (const auto& material : rehearsalMaterials_) {
    plan.instanced.push_back(
        InstancedDraw{rehearsalMesh_.get(), material.get(), {Matrix4::Identity()}});
  }
  plan.shadowInstanced = {plan.instanced.front()};
  plan.opaqueOrder = {{false, 0}, {true, 0}, {true, 1}};
  const uint64_t stillDraws = stillShadowDraws_;
  if (plan.shadow.enabled) DrawShadowMap(plan);
  DrawScene(plan);
  // What the still map holds now is nobody's.
  stillShadowKey_ = 0;
  stillShadowDraws_ = stillDraws;
  batches_.erase(batch.serial);
}

void GlRenderer::DrawShadowMap(const FramePlan& plan) {
  if (shadowMap_.Prepare(plan.shadow.mapSize)) stillShadowKey_ = 0;
  // Pushing depth away a little along the slope keeps lit faces clear of their own shadow.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  // Faces turned away from the sun are hidden behind the ones facing it.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  depth_.Use();
  glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, plan.shadow.lightViewProjection.m);
  if (plan.shadow.stillKey != stillShadowKey_) {
    shadowMap_.BeginStill();
    for (const StaticBatch* batch : plan.shadowBatches) {
      const GlGeometry& geometry = BatchGeometry(*batch);
      geometry.Bind(0);
      glDrawElements(GL_TRIANGLES, geometry.indexCount(), GL_UNSIGNED_INT, nullptr);
    }
    stillShadowKey_ = plan.shadow.stillKey;
    ++stillShadowDraws_;
  } else {
    // Kept alive while reused: the sweep drops geometry not drawn for a while.
    for (const StaticBatch* batch : plan.shadowBatches) BatchGeometry(*batch);
  }
  if (!plan.shadowInstanced.empty()) {
    shadowMap_.BeginMoving();
    for (const InstancedDraw& draw : plan.shadowInstanced) {
      const GlGeometry& geometry = MeshGeometry(*draw.mesh);
      geometry.Bind(UploadInstances(draw.models));
      glDrawElementsInstanced(GL_TRIANGLES, geometry.indexCount(), GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(draw.models.size()));
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawScene(const FramePlan& plan) {
  // Closed meshes never show their inside: skipping faces turned away halves the triangles
  // the rasteriser walks. Our meshes wind counter-clockwise seen from outside in the world's
  // left-handed axes, which is clockwise once projected onto the screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  ++scenePasses_;
  u_ = nullptr;
  if (plan.shadow.enabled) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture(!plan.shadowInstanced.empty()));
    glActiveTexture(GL_TEXTURE0);
  }
  target_.BindScene();

  for (const DrawRef& ref : plan.opaqueOrder) {
    if (!ref.instanced) {
      const StaticBatch& batch = *plan.batches[ref.index];
      BindMaterial(*batch.material, plan);
      const GlGeometry& geometry = BatchGeometry(batch);
      geometry.Bind(0);
      // A plan made without runs for its batches draws them whole.
      if (ref.index >= plan.batchRanges.size() || plan.batchRanges[ref.index].empty()) {
        glDrawElements(GL_TRIANGLES, geometry.indexCount(), GL_UNSIGNED_INT, nullptr);
        continue;
      }
      for (const IndexRange& range : plan.batchRanges[ref.index]) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(range.first * sizeof(uint32_t)));
      }
      continue;
    }
    const InstancedDraw& draw = plan.instanced[ref.index];
    BindMaterial(*draw.material, plan);
    const GlGeometry& geometry = MeshGeometry(*draw.mesh);
    geometry.Bind(UploadInstances(draw.models));
    glDrawElementsInstanced(GL_TRIANGLES, geometry.indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(draw.models.size()));
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::BindMaterial(const Material& material, const FramePlan& plan) {
  UseLit(Lit(plan, ShowsHighlight(material, plan)), plan);
  const Color c = material.color();
  const LitUniforms& u = u_->u;
  glUniform4f(u.color, c.r, c.g, c.b, c.a);
  glUniform1f(u.metallic, Clamp01(material.GetFloat("_Metallic")));
  glUniform1f(u.smoothness, Clamp01(material.GetFloat("_Glossiness")));
  const Color e =
      material.IsKeywordEnabled("_EMISSION") ? material.emissionColor() : Color::Black();
  glUniform3f(u.emission, e.r, e.g, e.b);
  glBindTexture(GL_TEXTURE_2D,
                textures_.Get(material.mainTexture().TryGet(), plan.textureLimit, frame_));
}

const GlGeometry& GlRenderer::BatchGeometry(const StaticBatch& batch) {
  CachedGeometry& cached = batches_[batch.serial];
  if (!cached.geometry) {
    // Made for the upload and let go after it: the driver's copy is the one drawn.
    std::vector<BatchVertex> vertices;
    std::vector<uint32_t> indices;
    batch.MakeGeometry(vertices, indices);
    cached.geometry = std::make_unique<GlGeometry>(vertices, indices);
  }
  cached.lastUsed = frame_;
  return *cached.geometry;
}

const GlGeometry& GlRenderer::MeshGeometry(const Mesh& mesh) {
  CachedGeometry& cached = meshes_[&mesh];
  // A new mesh at a freed mesh's address, or a mesh whose vertices were replaced.
  const bool stale = !cached.geometry || cached.owner.lock().get() != &mesh ||
                     cached.vertexCount != mesh.positions.size() ||
                     static_cast<size_t>(cached.geometry->indexCount()) != mesh.indices.size();
  if (stale) {
    cached.geometry = std::make_unique<GlGeometry>(GlGeometry::Interleave(mesh), mesh.indices);
    cached.owner = const_cast<Mesh&>(mesh).weak_from_this();
    cached.vertexCount = mesh.positions.size();
  }
  cached.lastUsed = frame_;
  return *cached.geometry;
}

GLuint GlRenderer::UploadInstances(const std::vector<Matrix4>& models) {
  instanceScratch_.resize(models.size() * GlGeometry::kInstanceFloats);
  float* out = instanceScratch_.data();
  for (const Matrix4& model : models) {
    std::copy(model.m, model.m + 16, out);
    const Matrix4 normal = model.Inverse().Transposed();
    for (int col = 0; col < 3; ++col) {
      for (int row = 0; row < 3; ++row) out[16 + col * 3 + row] = normal.At(row, col);
    }
    out += GlGeometry::kInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store each time lets the driver keep drawing from the old one meanwhile.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(float)),
               instanceScratch_.data(), GL_STREAM_DRAW);
  return instanceBuffer_;
}

std::shared_ptr<Texture> GlRenderer::CaptureLastFrame() {
  return target_.Read();
}

void GlRenderer::SceneUnloading(Scene&) {
  batches_.clear();
  stillShadowKey_ = 0;
}

void GlRenderer::Sweep() {
  for (auto it = batches_.begin(); it != batches_.end();) {
    it = frame_ - it->second.lastUsed > kIdleFrames ? batches_.erase(it) : std::next(it);
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    const bool gone = it->second.owner.expired();
    it = gone || frame_ - it->second.lastUsed > kIdleFrames ? meshes_.erase(it) : std::next(it);
  }
  textures_.Sweep(frame_);
}

}  // namespace engine
