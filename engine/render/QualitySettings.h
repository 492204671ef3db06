#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };

// Everything the quality settings control, as one value the renderer reads each frame.
struct QualityState {
  int level = 1;
  // Textures are drawn at 1 / 2^limit of their width and height.
  int masterTextureLimit = 0;
  ShadowQuality shadows = ShadowQuality::HardOnly;
  ShadowResolution shadowResolution = ShadowResolution::Medium;
  // Samples per pixel: 0 (off), 2, 4 or 8.
  int antiAliasing = 0;
  // How far from the camera shadows are drawn, in metres.
  float shadowDistance = 45.0f;
  // Light worked out at the corners of triangles rather than at every pixel: flatter (no
  // highlights) and much cheaper on a software renderer. Shadows switched on win over it.
  bool vertexLight = false;
};

// The running engine's quality settings. A level (0 Low, 1 Medium, 2 High) sets them all at
// once; the individual setters then override single values. Values outside their range are
// refused with a logged error and change nothing.
class QualitySettings {
 public:
  static constexpr int kLevelCount = 3;
  static const std::vector<std::string>& Names();
  // What each level sets.
  static QualityState Level(int level);

  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  static int masterTextureLimit();
  static void SetMasterTextureLimit(int limit);
  static ShadowQuality shadows();
  static void SetShadows(ShadowQuality shadows);
  static ShadowResolution shadowResolution();
  static void SetShadowResolution(ShadowResolution resolution);
  static int antiAliasing();
  static void SetAntiAliasing(int samples);
  static bool vertexLight();
  static void SetVertexLight(bool perVertex);

  // The shadow map's edge in texels for a resolution choice.
  static int ShadowMapSize(ShadowResolution resolution);

  // The whole state of the running engine.
  static const QualityState& Current();
};

}  // namespace engine
