/*
 * Checks the quality settings at both ends: the calls that change them and the frame plans built
 * from them. Most tests run on RenderFixture, set values through the static QualitySettings calls,
 * hand QualitySettings::Current() to FramePlanner::Plan and read the plan and stats that come
 * back. The settings are one shared state, so the order of calls counts: choosing a level
 * overwrites the single values, and single values set afterwards hold. The last test builds an
 * engine of its own, since the fixture's set-up asks for the render system, which is what turns
 * planning on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/FramePlanner.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace engine::testing {
namespace {

using QualitySettingsTest = RenderFixture;

TEST_F(QualitySettingsTest, EachLevelSetsItsWholeStateAndOverridesComeAfter) {
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(QualitySettings::Names()[level]);
    // Puts in values by hand before choosing the level, so a level that failed to write one of
    // them would leave the 8 or the 3 behind and differ from its own table entry.
    QualitySettings::SetAntiAliasing(8);
    QualitySettings::SetMasterTextureLimit(3);
    QualitySettings::SetQualityLevel(level);
    const QualityState expected = QualitySettings::Level(level);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    EXPECT_EQ(QualitySettings::antiAliasing(), expected.antiAliasing);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), expected.masterTextureLimit);
    EXPECT_EQ(QualitySettings::shadows(), expected.shadows);
    EXPECT_EQ(QualitySettings::shadowResolution(), expected.shadowResolution);
    EXPECT_EQ(QualitySettings::vertexLight(), expected.vertexLight);
  }
  // Higher levels never look worse.
  EXPECT_GE(QualitySettings::Level(0).masterTextureLimit,
            QualitySettings::Level(2).masterTextureLimit);
  // The two comparisons run opposite ways: a lower texture limit but a higher sample count makes
  // the better picture.
  EXPECT_LE(QualitySettings::Level(0).antiAliasing, QualitySettings::Level(2).antiAliasing);

  // The other order: values set after the level stay in force, and the reported level remains 1
  // although the state no longer has to match that level's own.
  QualitySettings::SetQualityLevel(1);
  QualitySettings::SetMasterTextureLimit(2);
  QualitySettings::SetShadows(ShadowQuality::All);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
}

TEST_F(QualitySettingsTest, ValuesOutOfRangeAreRefusedWithAnErrorAndChangeNothing) {
  QualitySettings::SetQualityLevel(2);
  // Held by value, so it keeps the state from before the refused calls while the settings
  // themselves are read again for each case.
  const QualityState before = QualitySettings::Current();
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* logged;
  };
  // Levels 3 and -1 lie just outside the 0 to 2 used here, as 4 and -1 do for the texture limit.
  // Three samples falls between counts that are accepted, so the check has to be for particular
  // counts and not just a range. The casts make enum values that have no name, which must be
  // caught at run time.
  const Case cases[] = {
      {"level 3", [] { QualitySettings::SetQualityLevel(3); }, "quality level 3"},
      {"level -1", [] { QualitySettings::SetQualityLevel(-1); }, "quality level -1"},
      {"texture limit 4", [] { QualitySettings::SetMasterTextureLimit(4); }, "texture limit 4"},
      {"texture limit -1", [] { QualitySettings::SetMasterTextureLimit(-1); }, "texture limit -1"},
      {"3 samples", [] { QualitySettings::SetAntiAliasing(3); }, "samples per pixel 3"},
      {"16 samples", [] { QualitySettings::SetAntiAliasing(16); }, "samples per pixel 16"},
      {"shadows 7", [] { QualitySettings::SetShadows(static_cast<ShadowQuality>(7)); },
       "shadow quality 7"},
      {"resolution 9",
       [] { QualitySettings::SetShadowResolution(static_cast<ShadowResolution>(9)); },
       "shadow resolution 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a message logged by an earlier case could satisfy the check for this one.
    Log::ClearCapture();
    c.set();
    EXPECT_TRUE(Log::Saw(c.logged, LogLevel::Error));
    const QualityState& now = QualitySettings::Current();
    EXPECT_EQ(now.level, before.level);
    EXPECT_EQ(now.masterTextureLimit, before.masterTextureLimit);
    EXPECT_EQ(now.antiAliasing, before.antiAliasing);
    EXPECT_EQ(now.shadows, before.shadows);
    EXPECT_EQ(now.shadowResolution, before.shadowResolution);
  }
}

// The planner gets the settings as an argument, so the plan must carry the overrides made just
// before: texture limit 2 and 4 samples, along with the width passed in.
TEST_F(QualitySettingsTest, PlannedFramesFollowTheSettings) {
  Sun(LightShadows::Soft);
  Box({0.0f, 0.0f, 10.0f}, red_, true);
  QualitySettings::SetMasterTextureLimit(2);
  QualitySettings::SetAntiAliasing(4);
  RenderStats stats;
  const FramePlan plan =
      FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                         QualitySettings::Current(), 640, 480, stats);
  EXPECT_EQ(plan.textureLimit, 2);
  EXPECT_EQ(plan.samples, 4);
  EXPECT_EQ(plan.width, 640);
}

TEST_F(QualitySettingsTest, ASkyColourGradesTheBackgroundUnlessFogHidesTheDistance) {
  RenderStats stats;
  // Plans afresh on each call, so the changes made to the camera and the fog between calls show in
  // the next result.
  auto plan = [&] {
    return FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                              QualitySettings::Current(), 640, 480, stats);
  };
  EXPECT_FALSE(plan().sky);  // a plain background by default
  camera_->SetBackgroundColor(Color::White());
  camera_->SetSkyColor(Color::Blue());
  camera_->transform().SetRotation(Quat::Euler(-10.0f, 0.0f, 0.0f));  // looking a little up
  const FramePlan graded = plan();
  EXPECT_TRUE(graded.sky);
  // Red tells the two colours apart: white has 1 and blue has 0, so the clear colour must be the
  // background and not the sky colour.
  EXPECT_EQ(graded.clearColor.r, 1.0f);  // the horizon
  EXPECT_EQ(graded.skyColor.b, 1.0f);
  // The signs differ: a rotation of -10 degrees about X looks up, and the plan counts looking up
  // as a positive pitch. The next check takes the tangent of 30 degrees, half of a 60 degree field
  // of view.
  EXPECT_NEAR(graded.cameraPitch, 10.0f * kDeg2Rad, 1e-4);
  EXPECT_NEAR(graded.tanHalfFieldOfView, std::tan(30.0f * kDeg2Rad), 1e-5);
  // The sky colour is still set on the camera; fog alone is enough to drop the graded sky.
  RenderSettings::Of(scene()).fog = true;
  EXPECT_FALSE(plan().sky);
}

// Rows count from the bottom of the screen. The expected values follow height / 2 * (1 -
// tan(pitch) / tanHalf), rounded down and held between 0 and the height. At 10 degrees up that is
// 360 * (1 - 0.1763 / 0.5774) = 250.05, so 250; at 10 degrees down it is 469.95, so 469. At 31
// degrees up it falls to about -15 and is held at 0.
TEST(FirstRowAboveHorizon, FollowsThePitchAndStaysOnTheScreen) {
  const float tanHalf = std::tan(30.0f * kDeg2Rad);
  struct Case {
    float pitchDegrees;
    int row;
  };
  const Case cases[] = {
      {0.0f, 360},    // level: the middle of the screen
      {10.0f, 250},   // looking up: the horizon lower down
      {-10.0f, 469},  // looking down: higher up
      {31.0f, 0},     // the horizon just below the bottom edge
      {45.0f, 0},     // all sky
      {-31.0f, 720},  // the horizon just above the top edge: no sky
      {-89.0f, 720},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FramePlanner::FirstRowAboveHorizon(c.pitchDegrees * kDeg2Rad, tanHalf, 720), c.row)
        << c.pitchDegrees;
  }
  // A screen with no rows must give 0 as well, not a row outside it.
  EXPECT_EQ(FramePlanner::FirstRowAboveHorizon(0.0f, tanHalf, 0), 0);
}

// What the sun's shadow becomes under each combination of light and quality setting.
TEST_F(QualitySettingsTest, ShadowsFollowTheLightAndTheQualitySetting) {
  struct Case {
    LightShadows light;
    ShadowQuality quality;
    ShadowResolution resolution;
    bool enabled;
    bool soft;
    int mapSize;
  };
  // A shadow needs both the light and the quality setting to allow it, and is soft only when the
  // light asks for Soft and the quality is All. The map side doubles with each resolution step,
  // from 512 at Low to 4096 at VeryHigh. The 0 in the disabled rows is a filler that the loop
  // doesn't compare.
  const Case cases[] = {
      {LightShadows::Soft, ShadowQuality::All, ShadowResolution::High, true, true, 2048},
      {LightShadows::Soft, ShadowQuality::HardOnly, ShadowResolution::Low, true, false, 512},
      {LightShadows::Hard, ShadowQuality::All, ShadowResolution::Medium, true, false, 1024},
      {LightShadows::Soft, ShadowQuality::Disable, ShadowResolution::VeryHigh, false, false, 0},
      {LightShadows::None, ShadowQuality::All, ShadowResolution::VeryHigh, false, false, 0},
      {LightShadows::Hard, ShadowQuality::HardOnly, ShadowResolution::VeryHigh, true, false, 4096},
  };
  // One sun and one box serve all cases; the loop only changes the light's mode and the settings.
  // With a single caster an enabled shadow costs exactly one draw call.
  Light& sun = Sun(LightShadows::Soft);
  Box({0.0f, 0.0f, 10.0f}, red_, true);
  for (const Case& c : cases) {
    // Puts the light, quality and resolution values in the hundreds, tens and units, so a failure
    // shows which combination it came from.
    SCOPED_TRACE(static_cast<int>(c.light) * 100 + static_cast<int>(c.quality) * 10 +
                 static_cast<int>(c.resolution));
    sun.SetShadows(c.light);
    QualitySettings::SetShadows(c.quality);
    QualitySettings::SetShadowResolution(c.resolution);
    RenderStats stats;
    const FramePlan plan =
        FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                           QualitySettings::Current(), 1280, 720, stats);
    EXPECT_EQ(plan.shadow.enabled, c.enabled);
    EXPECT_EQ(plan.shadow.soft, c.soft);
    if (c.enabled) {
      EXPECT_EQ(plan.shadow.mapSize, c.mapSize);
      EXPECT_EQ(stats.shadowDrawCalls, 1);
    } else {
      EXPECT_EQ(stats.shadowDrawCalls, 0);
    }
  }
}

// The camera looks down +Z from the origin, so points on the Z axis lie in the middle of its view.
// The volume must hold them out to nine tenths of the shadow distance but not at three times it.
// The last point starts 10 m ahead and goes 60 m against the sun's direction, that is, towards the
// sun.
TEST_F(QualitySettingsTest, ShadowVolumeHoldsTheNearViewAndCastersTowardsTheSun) {
  Sun(LightShadows::Hard);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  RenderStats stats;
  const FramePlan plan =
      FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                         QualitySettings::Current(), 1280, 720, stats);
  const Matrix4& light = plan.shadow.lightViewProjection;
  // A point is in the volume when all three of its clip coordinates lie from -1 to 1; z counts
  // too, as it is the depth along the sun's direction.
  auto inside = [&](Vec3 p) {
    const Vec3 clip = light.MultiplyPoint(p);
    return std::fabs(clip.x) <= 1.0f && std::fabs(clip.y) <= 1.0f && std::fabs(clip.z) <= 1.0f;
  };
  const float distance = QualitySettings::Current().shadowDistance;
  EXPECT_TRUE(inside({0.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(inside({0.0f, 0.0f, distance * 0.9f}));
  EXPECT_FALSE(inside({0.0f, 0.0f, distance * 3.0f}));
  // A tall building between the view and the sun still casts into it.
  EXPECT_TRUE(inside(Vec3{0.0f, 0.0f, 10.0f} - plan.sunDirection * 60.0f));
}

// The still scenery's shadow map is drawn again only when the sun's view of it changes: a camera
// moving a little keeps the very same view, a long way or a rebuilt batch does not.
TEST_F(QualitySettingsTest, TheStillShadowMapIsReusedUntilTheCameraMovesAStepOrABatchChanges) {
  Sun(LightShadows::Hard);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  MeshRenderer& house = Box({0.0f, 0.0f, 10.0f}, red_, true);
  Box({3.0f, 0.0f, 12.0f}, blue_, true);
  // Moves the fixture's camera and plans from there. The camera stays where it was put, so each
  // call sets the whole position.
  auto planAt = [&](Vec3 eye) {
    camera_->transform().SetPosition(eye);
    RenderStats stats;
    return FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                              QualitySettings::Current(), 1280, 720, stats);
  };
  const FramePlan start = planAt(Vec3::Zero());
  ASSERT_TRUE(start.shadow.enabled);
  // Two static boxes with different materials give two shadow batches.
  ASSERT_EQ(start.shadowBatches.size(), 2u);
  // Many small moves along a street change the view now and then, never every frame; while
  // the key stays, so does the sun's view, to the last bit.
  int changes = 0;
  FramePlan last = start;
  // The camera ends 40 m down the street in 200 steps of about 0.2 m. At most 25 changes means a
  // view lasts 8 frames or more on average, and at least 2 shows that it does follow the camera.
  for (int frame = 1; frame <= 200; ++frame) {
    const FramePlan next = planAt({frame * 0.01f, 0.0f, frame * 0.2f});
    if (next.shadow.stillKey != last.shadow.stillKey) {
      ++changes;
    } else {
      for (int i = 0; i < 16; ++i) {
        // Compares the floats exactly: a reused map was drawn with the earlier matrix, so even a
        // tiny drift would shift the shadows read from it.
        ASSERT_EQ(next.shadow.lightViewProjection.m[i], last.shadow.lightViewProjection.m[i]);
      }
    }
    last = next;
  }
  EXPECT_GE(changes, 2);
  EXPECT_LE(changes, 25);

  // Both plans use the same eye position, so only the moved house can account for a new key.
  const FramePlan away = planAt({0.0f, 0.0f, 0.4f});
  house.transform().SetPosition({0.0f, 1.0f, 10.0f});
  const FramePlan rebuilt = planAt({0.0f, 0.0f, 0.4f});
  EXPECT_NE(rebuilt.shadow.stillKey, away.shadow.stillKey) << "a rebuilt batch is drawn again";
  // A different resolution must change the key too, with camera and scenery left alone.
  QualitySettings::SetShadowResolution(ShadowResolution::High);
  EXPECT_NE(planAt({0.0f, 0.0f, 0.4f}).shadow.stillKey, rebuilt.shadow.stillKey);
}

// Low lights per vertex and casts no shadow; shadows switched on over it take per-pixel light.
TEST_F(QualitySettingsTest, LowLightsPerVertexUnlessShadowsAreAskedFor) {
  Sun(LightShadows::Soft);
  Box({0.0f, 0.0f, 10.0f}, red_, true);
  // Returns the plan for the settings as they stand at the call, so each check below sees the
  // latest setter.
  auto planned = [&] {
    RenderStats stats;
    return FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                              QualitySettings::Current(), 1280, 720, stats);
  };
  QualitySettings::SetQualityLevel(0);
  EXPECT_TRUE(planned().vertexLight);
  EXPECT_FALSE(planned().shadow.enabled);
  // Level 0 still asks for vertex light here, but the shadow wins and the plan goes over to
  // per-pixel light.
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  EXPECT_FALSE(planned().vertexLight);
  EXPECT_TRUE(planned().shadow.enabled);
  for (int level : {1, 2}) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_FALSE(planned().vertexLight) << level;
  }
  // Level 2 is in force after the loop. Vertex light can be chosen on top of it, and takes effect
  // once shadows are off.
  QualitySettings::SetVertexLight(true);
  QualitySettings::SetShadows(ShadowQuality::Disable);
  EXPECT_TRUE(planned().vertexLight);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A headless game that only touches the quality settings (or captures the screen) pays for no
// frame plans; asking for the render system itself makes every frame planned again.
TEST(RenderSystemPlans, SettingsAloneDoNotPlanHeadlessFrames) {
  Engine engine;
  engine.Scenes().RegisterBuilder("Empty", [](Scene&) {});
  ASSERT_TRUE(engine.Scenes().LoadNow("Empty"));
  QualitySettings::SetQualityLevel(0);
  engine.RunFrames(3, 1.0 / 60.0);
  // FindSystem only looks the system up, so this check doesn't itself turn planning on;
  // RenderSystem::Of further down does, and only the three frames run after it are counted.
  RenderSystem* render = engine.FindSystem<RenderSystem>();
  ASSERT_NE(render, nullptr) << "the settings are kept by the render system";
  EXPECT_EQ(render->FramesPlanned(), 0u);
  EXPECT_EQ(RenderSystem::Of(engine).quality().level, 0) << "the settings stay as set";
  engine.RunFrames(3, 1.0 / 60.0);
  EXPECT_EQ(render->FramesPlanned(), 3u);
}

}  // namespace
}  // namespace engine::testing
