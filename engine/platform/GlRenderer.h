#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/GlFrameTarget.h"
#include "engine/platform/GlGeometry.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/GlShadowMap.h"
#include "engine/platform/GlTextureCache.h"
#include "engine/render/FramePlan.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlInterfaceRenderer;
class GlPresenter;
class Material;
class Mesh;
class Object;

// Draws planned frames with OpenGL 3.3 core (or ES 3.0) in the current context: the sun's
// shadow map, the lit scene into a (multisampled) framebuffer, the interface over it, and the
// result into the window's framebuffer.
class GlRenderer : public RenderBackend {
 public:
  // Needs a current context. Throws std::runtime_error if a shader does not build.
  explicit GlRenderer(GlDialect dialect = GlDialect::Desktop);
  ~GlRenderer() override;

  // Each frame drawn from now on is handed to `presenter` to be shown (null: left in the
  // window's buffer for the caller to swap). The presenter must outlive the renderer.
  void PresentThrough(GlPresenter* presenter) { target_.PresentThrough(presenter); }
  // The window's drawable size in pixels; frames are drawn at this size.
  void SetSize(int width, int height);
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void DrawFrame(Scene& scene, const FramePlan& plan, RenderStats& stats) override;
  // Waits for the driver after each pass and reports the waits in the stats (--profile-frame).
  void SetProfiling(bool on) { profiling_ = on; }
  std::shared_ptr<Texture> CaptureLastFrame() override;
  void SceneUnloading(Scene& scene) override;

  // How many times the still scenery's shadow map has been drawn.
  uint64_t stillShadowDraws() const { return stillShadowDraws_; }
  // Draws rough surfaces with the highlight they would barely show, as every surface was drawn
  // before they went without (to compare pictures).
  void SetHighlightsEverywhere(bool on) { highlightsEverywhere_ = on; }
  // How many variants of the lit program have been built so far.
  size_t litVariants() const { return lit_.size(); }
  // Samples per pixel in use after the driver's limit.
  int samplesInUse() const { return target_.samples(); }
  // Bytes of GPU memory held for meshes, batches and textures.
  size_t GpuBytes() const;

 private:
  struct LitUniforms {
    GLint viewProjection, lightViewProjection, color, mainTex, metallic, smoothness, emission,
        sunTravel, sunColor, ambient, cameraPosition, shadowMap, shadowStrength, shadowTexel,
        shadowNormalOffset, fogColor, fogRange;
  };
  // One variant of the lit program, built the first time a frame needs it.
  struct LitProgram {
    LitProgram(GlDialect dialect, bool vertexLight, int shadowTaps, bool fog, bool highlight);
    GlProgram program;
    LitUniforms u;
    uint64_t sceneUniformsFor = 0;  // the scene pass whose uniforms it holds
  };
  struct CachedGeometry {
    std::unique_ptr<GlGeometry> geometry;
    std::weak_ptr<Object> owner;  // the mesh; empty for batches
    size_t vertexCount = 0;
    uint64_t lastUsed = 0;
  };

  // In a frame with nothing to draw: draws nothing visible with what the first frame of a lit,
  // shadowed scene under these settings will use (programs, shadow map, samples), so that the
  // driver builds its code for them now and not while that frame is awaited.
  void Rehearse(const FramePlan& frame);
  void DrawShadowMap(const FramePlan& plan);
  // When profiling: waits for the driver to finish what was handed to it, adding the wait.
  void Finish(RenderStats& stats);
  LitProgram& Lit(const FramePlan& plan, bool highlight);
  // Whether the sun's highlight on this material shows at all under the plan's sun.
  bool ShowsHighlight(const Material& material, const FramePlan& plan) const;
  // Makes the variant current, with the scene pass's uniforms.
  void UseLit(LitProgram& lit, const FramePlan& plan);

  void DrawSky(const FramePlan& plan);
  void DrawScene(const FramePlan& plan);
  // Makes the lit variant the material needs current and sets its colours and texture.
  void BindMaterial(const Material& material, const FramePlan& plan);
  const GlGeometry& BatchGeometry(const StaticBatch& batch);
  const GlGeometry& MeshGeometry(const Mesh& mesh);
  // Uploads the instances' matrices and returns the buffer holding them.
  GLuint UploadInstances(const std::vector<Matrix4>& models);
  void Sweep();

  int width_ = 1280;
  int height_ = 720;
  uint64_t frame_ = 0;
  bool profiling_ = false;
  GlDialect dialect_;
  std::unordered_map<int, std::unique_ptr<LitProgram>> lit_;
  LitProgram* u_ = nullptr;  // the variant drawing now
  uint64_t scenePasses_ = 0;
  bool highlightsEverywhere_ = false;
  GlProgram depth_;
  GlProgram sky_;
  GLint skyHorizon_ = -1, skyZenith_ = -1, skyPitch_ = -1, skyTanHalf_ = -1;
  GLuint skyVertexArray_ = 0;
  GLuint skyBuffer_ = 0;
  std::vector<float> skyCorners_;
  GLint depthLightViewProjection_ = -1;
  GlFrameTarget target_;
  // The size and samples the multisampled buffers were last drawn through at.
  std::array<int, 3> samplesUsedFor_{};
  // The samples, shadow map size and softness last rehearsed.
  std::array<int, 3> rehearsedFor_{};
  // A triangle with no area, once plain and once textured.
  std::shared_ptr<Mesh> rehearsalMesh_;
  std::shared_ptr<Texture> rehearsalTexture_;
  std::shared_ptr<Material> rehearsalMaterials_[2];
  GlShadowMap shadowMap_;
  uint64_t stillShadowKey_ = 0;  // what the still shadow map holds
  uint64_t stillShadowDraws_ = 0;
  GlTextureCache textures_;
  std::unordered_map<uint64_t, CachedGeometry> batches_;
  std::unordered_map<const Mesh*, CachedGeometry> meshes_;
  GLuint instanceBuffer_ = 0;
  GLsync inFlight_ = nullptr;  // the last frame handed to the driver
  std::vector<float> instanceScratch_;
  std::unique_ptr<GlInterfaceRenderer> interface_;
};

}  // namespace engine
