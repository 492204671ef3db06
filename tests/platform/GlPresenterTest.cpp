#include <gtest/gtest.h>

#include <vector>

#include "GlFixture.h"
#include "engine/platform/GlPresenter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {
namespace {

// Frames shown by a thread of their own, forced on where the offscreen driver would not need
// one: an interface panel in the middle of a background whose colour changes every frame. The
// parameter draws with OpenGL ES 3.0 instead.
class GlPresenterTest : public GlFixture, public ::testing::WithParamInterface<bool> {
 protected:
  GlPresenterTest() {
    presentThread_ = true;
    embedded_ = GetParam();
  }
  void SetUp() override {
    GlFixture::SetUp();
    ASSERT_NE(window_->presenter(), nullptr) << "no present thread";
    GameObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>().SetReferenceResolution({kWidth, kHeight});
    canvas.AddComponent<RectTransform>();
    GameObject& panel = scene().CreateObject("Panel", &canvas);
    RectTransform& rect = panel.AddComponent<RectTransform>();
    rect.SetAnchors({0.4f, 0.4f}, {0.6f, 0.6f});
    rect.SetSizeDelta(Vec2::Zero());
    panel.AddComponent<Image>().SetColor(Color::White());
    samplesBefore_ = QualitySettings::antiAliasing();
  }
  void TearDown() override {
    QualitySettings::SetAntiAliasing(samplesBefore_);
    GlFixture::TearDown();
  }
  void Resize(int width, int height) {
    renderer_->SetSize(width, height);
    Screen::SetResolution(width, height);
  }

  int samplesBefore_ = 0;
};

bool Near(Color32 c, int r, int g, int b) {
  return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

// Two colour textures take turns, so a capture that read the other one would show the frame
// before; sizes and samples change between frames as a resized window and the settings do.
TEST_P(GlPresenterTest, EachCaptureIsTheFrameJustDrawnWithItsInterface) {
  struct Step {
    Color background;
    int r, g, b;
    int width, height, samples;
  };
  const std::vector<Step> steps = {
      {Color::Red(), 255, 0, 0, kWidth, kHeight, 0},
      {Color::Green(), 0, 255, 0, kWidth, kHeight, 0},
      {Color::Blue(), 0, 0, 255, kWidth, kHeight, 4},
      {Color::Red(), 255, 0, 0, 200, 120, 4},
      {Color::Green(), 0, 255, 0, 200, 120, 0},
      {Color::Blue(), 0, 0, 255, kWidth, kHeight, 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(i);
    camera_->SetBackgroundColor(step.background);
    QualitySettings::SetAntiAliasing(step.samples);
    Resize(step.width, step.height);
    const std::shared_ptr<Texture> shot = Shot();
    ASSERT_EQ(shot->width(), step.width);
    ASSERT_EQ(shot->height(), step.height);
    EXPECT_TRUE(Near(shot->GetPixel(2, 2), step.r, step.g, step.b));
    EXPECT_TRUE(Near(shot->GetPixel(step.width / 2, step.height / 2), 255, 255, 255))
        << "no interface panel";
  }
  window_->WaitShown();
  EXPECT_EQ(window_->presenter()->framesShown(), steps.size());
}

// The renderer may go while the present thread still waits for the driver to finish a frame:
// that frame is shown before the textures it is read from go.
TEST_P(GlPresenterTest, ARendererLetGoWithFramesInFlightWaitsUntilTheyAreShown) {
  for (int i = 0; i < 3; ++i) engine_->Frame(1.0 / 60.0);
  RenderSystem::Of(*engine_).SetBackend(nullptr);
  EXPECT_EQ(window_->presenter()->framesShown(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, GlPresenterTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OpenGlEs3" : "Desktop";
                         });

}  // namespace
}  // namespace engine::testing
