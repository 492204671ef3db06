#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GlFixture.h"
#include "engine/math/MathUtil.h"

namespace engine::testing {
namespace {

using GlRendererTest = GlFixture;

// Brightness spread over the middle of the picture: high for crisp detail, low for a blur.
double Contrast(const Texture& shot) {
  double sum = 0.0, squares = 0.0;
  int count = 0;
  for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y) {
    for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x) {
      const double b = Brightness(shot.GetPixel(x, y));
      sum += b;
      squares += b * b;
      ++count;
    }
  }
  const double mean = sum / count;
  return std::sqrt(squares / count - mean * mean);
}

// Pixels that are neither the background nor the shape: what smoothing an edge makes.
int BlendedPixels(const Texture& shot) {
  int count = 0;
  for (const Color32& c : shot.Pixels()) {
    if (Brightness(c) > 30 && Brightness(c) < 3 * 255 - 30) ++count;
  }
  return count;
}

TEST_F(GlRendererTest, MaterialColourAndTextureShowUnderAmbientLight) {
  auto checker = std::make_shared<Texture>(2, 1);
  checker->SetPixel(0, 0, Color32{0, 0, 255, 255});
  checker->SetPixel(1, 0, Color32{0, 0, 255, 255});
  auto plain = MakeMaterial(Color::Red());
  auto textured = MakeMaterial(Color::White());
  textured->SetMainTexture(checker);
  Place(MeshShapes::Box(Vec3::One()), plain, {-1.5f, 0.0f, 6.0f});
  Place(MeshShapes::Box(Vec3::One()), textured, {1.5f, 0.0f, 6.0f});
  auto shot = Shot();
  const Color32 left = shot->GetPixel(kWidth / 2 - 45, kHeight / 2);
  const Color32 right = shot->GetPixel(kWidth / 2 + 45, kHeight / 2);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 30);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 30);
  EXPECT_EQ(Brightness(shot->GetPixel(5, 5)), 0) << "the background";
}

TEST_F(GlRendererTest, TextureLimitDrawsTexturesFromSmallerLevels) {
  // Two-texel checks: full resolution shows them, a quarter of the size averages them to grey.
  auto checks = std::make_shared<Texture>(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool white = ((x / 2) + (y / 2)) % 2 == 0;
      checks->SetPixel(x, y, white ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
    }
  }
  auto material = MakeMaterial(Color::White());
  material->SetMainTexture(checks);
  Place(MeshShapes::Box(Vec3::One()), material, {0.0f, 0.0f, 1.2f}, {2.0f, 2.0f, 0.01f});
  QualitySettings::SetMasterTextureLimit(0);
  const double sharp = Contrast(*Shot());
  QualitySettings::SetMasterTextureLimit(2);
  const double blurred = Contrast(*Shot());
  EXPECT_GT(sharp, 150.0);
  EXPECT_LT(blurred, 20.0);
  QualitySettings::SetMasterTextureLimit(0);
  EXPECT_NEAR(Contrast(*Shot()), sharp, 1.0) << "back to full resolution without a new upload";
}

TEST_F(GlRendererTest, MultisamplingSmoothsEdgesUpToWhatTheDriverOffers) {
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {0.0f, 0.0f, 5.0f}, Vec3::One(),
        Quat::Euler(0.0f, 0.0f, 20.0f));
  QualitySettings::SetAntiAliasing(0);
  const int hard = BlendedPixels(*Shot());
  EXPECT_EQ(renderer_->samplesInUse(), 0);
  QualitySettings::SetAntiAliasing(4);
  const int smooth = BlendedPixels(*Shot());
  EXPECT_EQ(renderer_->samplesInUse(), 4);
  EXPECT_LT(hard, 5);
  EXPECT_GT(smooth, 40);

  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  QualitySettings::SetAntiAliasing(8);
  Shot();
  EXPECT_EQ(renderer_->samplesInUse(), std::min(8, static_cast<int>(most)));

  // Two asked for are as many as the driver makes of two: the fewest its colour buffers offer
  // from two up (a driver that offers only 4 draws 4).
  GLint counts = 0;
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &counts);
  std::vector<GLint> offered(static_cast<size_t>(std::max(counts, 0)));
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, counts, offered.data());
  int fewest = static_cast<int>(most);
  for (GLint count : offered) {
    if (count >= 2) fewest = std::min(fewest, static_cast<int>(count));
  }
  QualitySettings::SetAntiAliasing(2);
  const int two = BlendedPixels(*Shot());
  EXPECT_EQ(renderer_->samplesInUse(), fewest);
  EXPECT_GT(two, 20);
}

// A splash's first picture (a clear, the sky and nothing in the scene) comes without the
// samples, which would change none of its pixels; the samples are made for the next one, and
// the frames after that, drawn past them, look the same.
TEST_F(GlRendererTest, FramesWithNothingToDrawLookTheSameWithOrWithoutSamples) {
  const int before = QualitySettings::antiAliasing();
  QualitySettings::SetAntiAliasing(4);
  camera_->SetBackgroundColor(Color{0.1f, 0.2f, 0.35f, 1.0f});
  camera_->SetSkyColor(Color{0.5f, 0.7f, 0.95f, 1.0f});
  const std::shared_ptr<Texture> first = Shot();
  EXPECT_EQ(renderer_->samplesInUse(), 0);
  EXPECT_GT(Brightness(first->GetPixel(kWidth / 2, kHeight / 2)), 100);
  EXPECT_GT(Brightness(first->GetPixel(kWidth / 2, 2)),
            Brightness(first->GetPixel(kWidth / 2, kHeight / 2)) + 100)
      << "the sky overhead";
  for (int frame = 2; frame <= 4; ++frame) {
    const std::shared_ptr<Texture> later = Shot();
    EXPECT_EQ(renderer_->samplesInUse(), 4) << "frame " << frame;
    EXPECT_TRUE(first->Pixels() == later->Pixels()) << "frame " << frame;
  }
  // Once there is something to draw, it is drawn through the samples.
  camera_->SetBackgroundColor(Color::Black());
  camera_->SetSkyColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {0.0f, 0.0f, 5.0f}, Vec3::One(),
        Quat::Euler(0.0f, 0.0f, 20.0f));
  EXPECT_GT(BlendedPixels(*Shot()), 40);
  EXPECT_EQ(renderer_->samplesInUse(), 4);
  QualitySettings::SetAntiAliasing(before);
}

TEST_F(GlRendererTest, EmissionGlowsOnlyWhileTheKeywordIsOn) {
  RenderSettings::Of(scene()).ambientLight = Color::Black();
  auto lens = MakeMaterial(Color::White());
  lens->SetEmissionColor(Color{1.0f, 0.1f, 0.0f, 1.0f});
  Place(MeshShapes::Box(Vec3::One()), lens, {0.0f, 0.0f, 5.0f});
  EXPECT_EQ(Brightness(Shot()->GetPixel(kWidth / 2, kHeight / 2)), 0);
  lens->EnableKeyword("_EMISSION");
  const Color32 lit = Shot()->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(lit.r, 240);
  EXPECT_LT(lit.b, 10);
  lens->DisableKeyword("_EMISSION");
  EXPECT_EQ(Brightness(Shot()->GetPixel(kWidth / 2, kHeight / 2)), 0);
}

// The sky is drawn only above the horizon; below it the cleared background must look the same,
// with no step where one meets the other.
TEST_F(GlRendererTest, TheSkyGradesUpFromTheHorizonsColourWhereverTheHorizonLies) {
  const Color horizon{0.5f, 0.0f, 0.0f, 1.0f};
  camera_->SetBackgroundColor(horizon);
  camera_->SetSkyColor(Color::Blue());
  for (float up : {-12.0f, 0.0f, 20.0f}) {
    SCOPED_TRACE(up);
    camera_->transform().SetRotation(Quat::Euler(-up, 0.0f, 0.0f));
    const auto shot = Shot();
    // Where the horizon crosses the screen, counted from the top.
    const float tanHalf = std::tan(camera_->fieldOfView() * 0.5f * kDeg2Rad);
    const float y = std::tan(up * kDeg2Rad) / tanHalf;
    const int horizonRow = static_cast<int>((1.0f + y) * 0.5f * kHeight);
    ASSERT_GT(horizonRow, 8);
    ASSERT_LT(horizonRow, kHeight - 8);
    EXPECT_EQ(shot->GetPixel(kWidth / 2, horizonRow + 2), (Color32{128, 0, 0, 255}));
    EXPECT_GT(shot->GetPixel(kWidth / 2, 0).b, 100);
    int steepest = 0;
    for (int row = 1; row < kHeight; ++row) {
      const Color32 upper = shot->GetPixel(kWidth / 2, row - 1);
      const Color32 lower = shot->GetPixel(kWidth / 2, row);
      steepest = std::max({steepest, std::abs(upper.r - lower.r), std::abs(upper.b - lower.b)});
    }
    EXPECT_LT(steepest, 24);
  }
}

TEST_F(GlRendererTest, FarClipPlaneAndFogHideTheDistance) {
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {0.0f, 0.0f, 120.0f},
        {20.0f, 20.0f, 1.0f});
  const int centre = kHeight / 2;
  camera_->SetFarClipPlane(250.0f);
  EXPECT_GT(Brightness(Shot()->GetPixel(kWidth / 2, centre)), 700);
  camera_->SetFarClipPlane(100.0f);
  EXPECT_EQ(Brightness(Shot()->GetPixel(kWidth / 2, centre)), 0);

  camera_->SetFarClipPlane(250.0f);
  RenderSettings& settings = RenderSettings::Of(scene());
  settings.fog = true;
  settings.fogColor = Color::FromBytes(0, 128, 0);
  settings.fogStartDistance = 10.0f;
  settings.fogEndDistance = 100.0f;
  // Each level's way of lighting fades into the fog, and out of it again once it lifts.
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    QualitySettings::SetQualityLevel(level);
    settings.fog = true;
    auto fogged = Shot();
    EXPECT_EQ(fogged->GetPixel(kWidth / 2, centre), (Color32{0, 128, 0, 255})) << "past the end";
    EXPECT_EQ(fogged->GetPixel(2, 2), (Color32{0, 128, 0, 255})) << "the sky takes the fog colour";
    settings.fog = false;
    EXPECT_GT(Brightness(Shot()->GetPixel(kWidth / 2, centre)), 700);
  }
}

TEST_F(GlRendererTest, ShadowsFollowTheQualitySetting) {
  // Looking straight down at the ground (screen up is +z) under a slab raised 4 m, with the
  // sun at 45 degrees throwing the slab's shadow 4 m towards +z, clear of the slab.
  camera_->transform().SetPositionAndRotation({0.0f, 12.0f, 0.0f}, Quat::Euler(90.0f, 0.0f, 0.0f));
  RenderSettings::Of(scene()).ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  Sun({45.0f, 0.0f, 0.0f}, LightShadows::Soft);
  Place(MeshShapes::Plane({40.0f, 40.0f}), MakeMaterial(Color::White()), Vec3::Zero());
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {0.0f, 4.0f, 0.0f},
        {2.0f, 0.2f, 2.0f});
  // Down the middle of the picture: shadow, slab, open ground.
  auto brightnessAlong = [&](const Texture& shot) {
    std::vector<int> column;
    for (int y = 0; y < kHeight; ++y) column.push_back(Brightness(shot.GetPixel(kWidth / 2, y)));
    return column;
  };
  auto darkest = [](const std::vector<int>& column) {
    return *std::min_element(column.begin(), column.end());
  };
  auto between = [](const std::vector<int>& column, int low, int high) {
    return std::count_if(column.begin(), column.end(),
                         [&](int b) { return b > low + 20 && b < high - 20; });
  };

  QualitySettings::SetShadows(ShadowQuality::Disable);
  const auto none = brightnessAlong(*Shot());
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  const auto hard = brightnessAlong(*Shot());
  QualitySettings::SetShadows(ShadowQuality::All);
  QualitySettings::SetShadowResolution(ShadowResolution::Low);
  const auto soft = brightnessAlong(*Shot());

  const int lit = none[kHeight - 1];
  EXPECT_GT(darkest(none), lit - 10) << "no shadow anywhere";
  EXPECT_LT(darkest(hard), lit - 200) << "the slab's shadow";
  EXPECT_LT(darkest(soft), lit - 150);
  EXPECT_GT(between(soft, darkest(soft), lit), between(hard, darkest(hard), lit))
      << "soft shadows fade at their edges";
}

// While nothing is drawn (a splash), the renderer gets ready what the first lit, shadowed frame
// under the settings will want: that frame then builds no program and still shows its shadows.
TEST_F(GlRendererTest, FramesWithNothingToDrawGetTheFirstShadowedSceneReady) {
  const int samples = QualitySettings::antiAliasing();
  QualitySettings::SetAntiAliasing(4);
  QualitySettings::SetShadows(ShadowQuality::All);
  QualitySettings::SetShadowResolution(ShadowResolution::Low);
  camera_->transform().SetPositionAndRotation({0.0f, 12.0f, 0.0f}, Quat::Euler(90.0f, 0.0f, 0.0f));
  RenderSettings::Of(scene()).ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  Sun({45.0f, 0.0f, 0.0f}, LightShadows::Soft);
  GameObject& ground =
      Place(MeshShapes::Plane({40.0f, 40.0f}), MakeMaterial(Color::White()), Vec3::Zero())
          .gameObject();
  MeshRenderer& slab = Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()),
                             {0.0f, 4.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
  slab.SetStatic(true);
  ground.SetActive(false);
  slab.gameObject().SetActive(false);
  for (int frame = 0; frame < 4; ++frame) Shot();
  const size_t ready = renderer_->litVariants();
  EXPECT_GE(ready, 1u);

  ground.SetActive(true);
  slab.gameObject().SetActive(true);
  const std::shared_ptr<Texture> shot = Shot();
  EXPECT_EQ(renderer_->litVariants(), ready) << "its program was built ahead";
  int darkest = 765;
  for (int y = 0; y < kHeight; ++y) {
    darkest = std::min(darkest, Brightness(shot->GetPixel(kWidth / 2, y)));
  }
  EXPECT_LT(darkest, Brightness(shot->GetPixel(kWidth / 2, kHeight - 1)) - 150)
      << "the slab's shadow";
  QualitySettings::SetAntiAliasing(samples);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  QualitySettings::SetShadowResolution(ShadowResolution::Medium);
}

// The still scenery's shadow map is drawn once and kept; what moves is drawn over a copy of it
// each frame, so a moving caster's shadow follows it and the still shadows stay.
TEST_F(GlRendererTest, MovingCastersShadowOverAStillMapDrawnOnce) {
  // Looking straight down from 12 m (screen up is +z); the sun at 45 degrees throws a shadow
  // as far towards +z as its caster is high.
  camera_->transform().SetPositionAndRotation({0.0f, 12.0f, 0.0f}, Quat::Euler(90.0f, 0.0f, 0.0f));
  RenderSettings::Of(scene()).ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  Sun({45.0f, 0.0f, 0.0f}, LightShadows::Hard);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  Place(MeshShapes::Plane({40.0f, 40.0f}), MakeMaterial(Color::White()), Vec3::Zero())
      .SetStatic(true);
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {-5.0f, 2.0f, 0.0f})
      .SetStatic(true);
  MeshRenderer& mover =
      Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {5.0f, 2.0f, 0.0f});
  const float tanHalf = std::tan(30.0f * kDeg2Rad);
  auto ground = [&](const Texture& shot, float x, float z) {
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const int px = static_cast<int>(kWidth * 0.5f * (1.0f + x / 12.0f / (tanHalf * aspect)));
    const int py = static_cast<int>(kHeight * 0.5f * (1.0f - z / 12.0f / tanHalf));
    return Brightness(shot.GetPixel(px, py));
  };
  auto before = Shot();
  const int lit = ground(*before, 0.0f, 2.2f);
  EXPECT_LT(ground(*before, -5.0f, 2.2f), lit - 200) << "the still box's shadow";
  EXPECT_LT(ground(*before, 5.0f, 2.2f), lit - 200) << "the moving box's shadow";
  const uint64_t drawn = renderer_->stillShadowDraws();

  mover.transform().SetPosition({2.0f, 2.0f, 0.0f});
  Shot();
  auto after = Shot();
  EXPECT_EQ(renderer_->stillShadowDraws(), drawn) << "nothing still changed";
  EXPECT_LT(ground(*after, -5.0f, 2.2f), lit - 200) << "the still shadow stays";
  EXPECT_LT(ground(*after, 2.0f, 2.2f), lit - 200) << "the moving shadow follows";
  EXPECT_GT(ground(*after, 5.0f, 2.2f), lit - 20) << "and leaves where it was";
}

// A solid house changes no pixel of the picture, from any side: what it leaves out of the
// frame is only what it hides, and what peeks past its sides or roof is still drawn.
TEST_F(GlRendererTest, WhatASolidHouseLeavesOutChangesNoPixel) {
  const int samples = QualitySettings::antiAliasing();
  QualitySettings::SetAntiAliasing(4);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  camera_->SetSkyColor(Color{0.5f, 0.7f, 0.95f, 1.0f});  // drawn round the house's outline
  Sun({50.0f, 30.0f, 0.0f}, LightShadows::Hard);
  auto box = MeshShapes::Box(Vec3::One());
  MeshRenderer& house =
      Place(box, MakeMaterial(Color::Blue()), {0.0f, 0.0f, 12.0f}, {6.0f, 4.0f, 2.0f});
  house.SetStatic(true);
  auto red = MakeMaterial(Color::Red());
  for (const Vec3 at : {Vec3{0.0f, 0.0f, 20.0f}, Vec3{5.0f, 0.0f, 20.0f}, Vec3{0.0f, 3.5f, 22.0f},
                        Vec3{-1.0f, -0.5f, 30.0f}}) {
    Place(box, red, at).SetStatic(true);
  }
  Place(box, MakeMaterial(Color::Green()), {0.5f, 0.0f, 25.0f});  // a car behind the house
  const Vec3 eyes[] = {
      {0.0f, 0.0f, 0.0f}, {1.5f, 0.5f, 0.0f}, {-2.5f, 1.0f, 2.0f}, {0.0f, 2.5f, 4.0f}};
  size_t hidden = 0;
  for (const Vec3& eye : eyes) {
    camera_->transform().SetPosition(eye);
    house.SetOccluder(false);
    auto whole = Shot();
    house.SetOccluder(true);
    auto culled = Shot();
    hidden += RenderSystem::Of(*engine_).LastFrame().occluded;
    EXPECT_TRUE(whole->Pixels() == culled->Pixels()) << eye.x << " " << eye.y << " " << eye.z;
  }
  EXPECT_GT(hidden, 0u) << "the house hid something";
  QualitySettings::SetAntiAliasing(samples);
  camera_->SetSkyColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
}

// Still scenery out of sight for a while gives its upload back, and looks the same once it is
// in view again, its merged geometry made anew from its meshes.
TEST_F(GlRendererTest, StillSceneryLeftUnseenIsUploadedAgainWhenSeen) {
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::Red()), {0.0f, 0.0f, 6.0f})
      .SetStatic(true);
  Place(MeshShapes::Sphere(0.5f), MakeMaterial(Color::Green()), {1.5f, 0.5f, 7.0f}).SetStatic(true);
  auto before = Shot();
  const size_t held = renderer_->GpuBytes();
  ASSERT_GT(held, 0u);
  camera_->transform().SetPositionAndRotation(Vec3::Zero(), Quat::Euler(0.0f, 180.0f, 0.0f));
  for (int i = 0; i < 400; ++i) Shot();
  EXPECT_LT(renderer_->GpuBytes(), held) << "the unseen scenery's upload is let go";
  camera_->transform().SetPositionAndRotation(Vec3::Zero(), Quat::Identity());
  auto after = Shot();
  EXPECT_GT(after->GetPixel(kWidth / 2, kHeight / 2).r, 200) << "the box is back";
  EXPECT_TRUE(after->Pixels() == before->Pixels()) << "and looks as it did";
}

// Each level draws with its own variant of the lit program, built once when first used: Low
// lights per vertex, so a highlight narrower than a triangle is lost, while Medium shows it.
TEST_F(GlRendererTest, EachLevelBuildsItsProgramOnceAndLowLightsPerVertex) {
  camera_->transform().SetPositionAndRotation({0.0f, 4.0f, -4.0f}, Quat::Euler(45.0f, 0.0f, 0.0f));
  RenderSettings::Of(scene()).ambientLight = Color::Black();
  Sun({45.0f, 180.0f, 0.0f}, LightShadows::Soft);
  auto floor = MakeMaterial(Color{0.8f, 0.1f, 0.1f, 1.0f});
  floor->SetFloat("_Glossiness", 0.9f);
  Place(MeshShapes::Plane({40.0f, 40.0f}), floor, Vec3::Zero());
  auto brightest = [&] {
    auto shot = Shot();
    int best = 0;
    for (const Color32& c : shot->Pixels()) best = std::max(best, Brightness(c));
    return best;
  };
  QualitySettings::SetQualityLevel(1);
  const int medium = brightest();
  QualitySettings::SetQualityLevel(0);
  const int low = brightest();
  EXPECT_GT(medium, low + 150) << "the highlight shows per pixel only";
  EXPECT_GT(low, 100) << "but the sun still lights the floor";
  QualitySettings::SetQualityLevel(2);
  brightest();
  EXPECT_EQ(renderer_->litVariants(), 3u);
  for (int level : {0, 1, 2, 1}) {
    QualitySettings::SetQualityLevel(level);
    brightest();
  }
  EXPECT_EQ(renderer_->litVariants(), 3u) << "no variant is built twice";
}

TEST_F(GlRendererTest, SmootherSurfacesShineBrighterAndMetalsTintTheirHighlight) {
  camera_->transform().SetPositionAndRotation({0.0f, 4.0f, -4.0f}, Quat::Euler(45.0f, 0.0f, 0.0f));
  RenderSettings::Of(scene()).ambientLight = Color::Black();
  // The sun shines towards the camera, mirrored by the floor into it.
  Sun({45.0f, 180.0f, 0.0f}, LightShadows::None);
  auto floor = MakeMaterial(Color{0.8f, 0.1f, 0.1f, 1.0f});
  Place(MeshShapes::Plane({40.0f, 40.0f}), floor, Vec3::Zero());
  // The brightest pixel whose red is below `redLimit`: with a limit, a pixel on the rim of the
  // highlight, where the colour has not run into white.
  auto brightest = [&](int redLimit) {
    auto shot = Shot();
    Color32 best{};
    for (const Color32& c : shot->Pixels()) {
      if (c.r < redLimit && Brightness(c) > Brightness(best)) best = c;
    }
    return best;
  };
  floor->SetFloat("_Glossiness", 0.1f);
  const Color32 rough = brightest(256);
  floor->SetFloat("_Glossiness", 0.9f);
  const Color32 smooth = brightest(256);
  const Color32 plasticRim = brightest(230);
  floor->SetFloat("_Metallic", 1.0f);
  const Color32 metalRim = brightest(230);
  EXPECT_GT(Brightness(smooth), Brightness(rough) + 60);
  // Green against red: a plastic's white highlight mixes green in, a red metal's stays red.
  const double plasticGreen = static_cast<double>(plasticRim.g) / plasticRim.r;
  const double metalGreen = static_cast<double>(metalRim.g) / metalRim.r;
  EXPECT_LT(metalGreen, 0.25);
  EXPECT_GT(plasticGreen, metalGreen * 2.0);
}

// Surfaces too rough to show the sun's highlight (the town's walls and streets) are drawn by a
// variant of the lit program that leaves it out: where the sun is mirrored straight into the
// camera they come out within one level of 255 of what the full program draws, while a
// smoother one keeps its highlight.
TEST_F(GlRendererTest, RoughSurfacesGoWithoutTheHighlightTheyWouldBarelyShow) {
  QualitySettings::SetQualityLevel(1);
  camera_->transform().SetPositionAndRotation({0.0f, 4.0f, -4.0f}, Quat::Euler(45.0f, 0.0f, 0.0f));
  RenderSettings::Of(scene()).ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  Sun({45.0f, 180.0f, 0.0f}, LightShadows::None).SetIntensity(1.1f);
  struct Case {
    float smoothness;
    float metallic;
    bool rough;
  };
  for (const Case& c : {Case{0.05f, 0.0f, true}, Case{0.15f, 0.0f, true}, Case{0.2f, 0.0f, false},
                        Case{0.15f, 0.2f, false}}) {
    SCOPED_TRACE(c.smoothness);
    auto floor = MakeMaterial(Color::White());
    floor->SetFloat("_Glossiness", c.smoothness);
    floor->SetFloat("_Metallic", c.metallic);
    MeshRenderer& plane = Place(MeshShapes::Plane({40.0f, 40.0f}), floor, Vec3::Zero());
    renderer_->SetHighlightsEverywhere(true);
    auto full = Shot();
    renderer_->SetHighlightsEverywhere(false);
    auto drawn = Shot();
    int most = 0;
    for (size_t i = 0; i < full->Pixels().size(); ++i) {
      const Color32 a = full->Pixels()[i];
      const Color32 b = drawn->Pixels()[i];
      most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(most, c.rough ? 1 : 0);
    plane.gameObject().SetActive(false);
  }
  EXPECT_EQ(renderer_->litVariants(), 2u) << "one variant with the highlight, one without";
}

TEST_F(GlRendererTest, CaptureReadsTheLastFrameTopRowFirst) {
  // A box filling only the upper half of the view.
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::White()), {0.0f, 3.0f, 5.0f},
        {30.0f, 6.0f, 1.0f});
  auto shot = Shot();
  EXPECT_EQ(shot->width(), kWidth);
  EXPECT_EQ(shot->height(), kHeight);
  EXPECT_GT(Brightness(shot->GetPixel(kWidth / 2, 5)), 700);
  EXPECT_EQ(Brightness(shot->GetPixel(kWidth / 2, kHeight - 5)), 0);
}

class GlEmbeddedTest : public GlFixture {
 protected:
  GlEmbeddedTest() { embedded_ = true; }
};

TEST_F(GlEmbeddedTest, TheSameShadersBuildAndDrawAsOpenGlEs3) {
  Sun({50.0f, 30.0f, 0.0f}, LightShadows::Soft);
  Place(MeshShapes::Box(Vec3::One()), MakeMaterial(Color::Red()), {0.0f, 0.0f, 5.0f});
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(QualitySettings::Names()[level]);
    QualitySettings::SetQualityLevel(level);
    QualitySettings::SetAntiAliasing(2);
    auto shot = Shot();
    EXPECT_GT(shot->GetPixel(kWidth / 2, kHeight / 2).r, 150);
    EXPECT_EQ(Brightness(shot->GetPixel(3, 3)), 0);
  }
  EXPECT_EQ(renderer_->litVariants(), 3u);
}

}  // namespace
}  // namespace engine::testing
