#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderDemoScene.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

int Brightness(Color32 c) {
  return c.r + c.g + c.b;
}

// Colours equal within the GPU's rounding of 0..1 channels to bytes.
bool SameColour(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

// Runs the game on the demo scene with no display, as CI does, and reads back its screenshot.
class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("drivetown-shot-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const fs::path png = folder_ / "demo.png";
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(DRIVETOWN_APP) + "' --scene RenderDemo --frames 5 --screenshot '" +
        png.string() + "' --data-dir '" + folder_.string() + "' > '" +
        (folder_ / "out.txt").string() + "' 2>&1";
    status_ = std::system(command.c_str());
    if (status_ == 0) shot_ = PngFile::Read(png.string());
  }
  static void TearDownTestSuite() {
    shot_.reset();
    fs::remove_all(folder_);
  }
  void SetUp() override {
    ASSERT_EQ(status_, 0) << "drivetown failed; its output is in " << folder_ / "out.txt";
    ASSERT_NE(shot_, nullptr);
  }

  // Where a world point lands in the screenshot (row 0 at the top), seen by the demo's camera.
  static Vec2 ScreenPointOf(Vec3 world, const Camera& camera) {
    const Vec3 ndc =
        (camera.ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera.ViewMatrix())
            .MultiplyPoint(world);
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
  }

  static inline fs::path folder_;
  static inline int status_ = -1;
  static inline std::shared_ptr<Texture> shot_;
};

TEST_F(ScreenshotTest, HasTheWindowSizeAndShowsAPicture) {
  EXPECT_EQ(shot_->width(), kWidth);
  EXPECT_EQ(shot_->height(), kHeight);
  std::set<uint32_t> colours;
  for (const Color32& c : shot_->Pixels()) colours.insert(c.r << 16 | c.g << 8 | c.b);
  EXPECT_GT(colours.size(), 100u) << "the screenshot is (nearly) blank";
}

TEST_F(ScreenshotTest, ShowsTheInterfacePanelInItsColourWhereItIsLaidOut) {
  // The canvas keeps the 1080-unit reference height, so canvas units shrink to 720 / 1080.
  const float scale = static_cast<float>(kHeight) / 1080.0f;
  const Color32 expected = Color32::FromColor(kDemoPanelColor);
  const int left = static_cast<int>(kDemoPanelTopLeft.x * scale);
  const int top = static_cast<int>(kDemoPanelTopLeft.y * scale);
  const int right = static_cast<int>((kDemoPanelTopLeft.x + kDemoPanelSize.x) * scale);
  const int bottom = static_cast<int>((kDemoPanelTopLeft.y + kDemoPanelSize.y) * scale);
  for (int y : {top + 2, (top + bottom) / 2, bottom - 2}) {
    for (int x : {left + 2, (left + right) / 2, right - 2}) {
      EXPECT_TRUE(SameColour(shot_->GetPixel(x, y), expected)) << "at " << x << ", " << y;
    }
  }
  // Just outside the panel the scene shows through.
  EXPECT_FALSE(SameColour(shot_->GetPixel(right + 3, (top + bottom) / 2), expected));
  EXPECT_FALSE(SameColour(shot_->GetPixel((left + right) / 2, top - 3), expected));
}

TEST_F(ScreenshotTest, GroundIsBrighterInTheSunThanInTheBoxShadow) {
  // The same scene, headless, says where the camera looks and where the sun shines from.
  Log::SetEcho(false);
  Engine engine;
  RegisterRenderDemoScenes(engine.Scenes());
  ASSERT_TRUE(engine.Scenes().LoadNow("RenderDemo"));
  Scene& scene = *engine.ActiveScene();
  const Camera& camera = *Camera::main();
  const Light& sun = *scene.FindComponent<Light>();
  const GameObject& box = *scene.Find("Box");
  const Vec3 boxTop = box.transform().position() + Vec3{0.0f, 0.9f, 0.0f};
  // Follow the sun's ray past the box top to the ground: that spot is in the box's shadow.
  const Vec3 travel = sun.Direction();
  const Vec3 shaded = boxTop + travel * (boxTop.y / -travel.y) * 0.9f;
  // Far to the box's sunny side, on open ground.
  const Vec3 sunny = box.transform().position() + Vec3{-4.0f, -1.0f, -2.0f};
  const Vec2 shadedAt = ScreenPointOf(shaded, camera);
  const Vec2 sunnyAt = ScreenPointOf(sunny, camera);
  Log::SetEcho(true);

  const Color32 inShadow =
      shot_->GetPixel(static_cast<int>(shadedAt.x), static_cast<int>(shadedAt.y));
  const Color32 inSun = shot_->GetPixel(static_cast<int>(sunnyAt.x), static_cast<int>(sunnyAt.y));
  EXPECT_GT(Brightness(inSun), Brightness(inShadow) + 150)
      << "sun " << Brightness(inSun) << " at " << sunnyAt.x << "," << sunnyAt.y << ", shadow "
      << Brightness(inShadow) << " at " << shadedAt.x << "," << shadedAt.y;
}

}  // namespace
}  // namespace engine
