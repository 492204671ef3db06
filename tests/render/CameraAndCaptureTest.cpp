/*
 * Checks which camera counts as the main one, which lens settings a camera refuses, that scale
 * stays out of its view matrix, and what a headless screenshot contains. Both suites are aliases
 * of RenderFixture, which supplies the scene, camera_ and render_. The main camera test changes
 * its cameras step by step, so each check there depends on the changes before it. The capture
 * tests go through the static functions of ScreenCapture.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/Texture.h"
#include "engine/render/ScreenCapture.h"

namespace engine::testing {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabledOne) {
  GameObject& other = scene().CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera_);

  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second) << "untagged, but the only one left";

  camera_->SetEnabled(true);
  camera_->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &second);

  other.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ImpossibleClipPlanesAndAnglesAreRefused) {
  camera_->SetFarClipPlane(150.0f);
  camera_->SetNearClipPlane(0.5f);
  struct Case {
    const char* what;
    std::function<void(Camera&)> set;
  };
  // The first two cases are wrong only against the planes set above: 0.2 is nearer than 0.5, and
  // 200 is beyond 150. All cases share one camera, so a value wrongly accepted would fail the
  // later cases too.
  const Case cases[] = {
      {"far before near", [](Camera& c) { c.SetFarClipPlane(0.2f); }},
      {"near beyond far", [](Camera& c) { c.SetNearClipPlane(200.0f); }},
      {"near at zero", [](Camera& c) { c.SetNearClipPlane(0.0f); }},
      {"flat field of view", [](Camera& c) { c.SetFieldOfView(0.0f); }},
      {"field of view past 179", [](Camera& c) { c.SetFieldOfView(180.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearCapture();
    c.set(*camera_);
    EXPECT_TRUE(Log::Saw("Camera on 'Camera'", LogLevel::Error));
    EXPECT_FLOAT_EQ(camera_->farClipPlane(), 150.0f);
    EXPECT_FLOAT_EQ(camera_->nearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView(), 60.0f);
  }
}

TEST_F(CameraTest, ViewMatrixIgnoresTheObjectsScale) {
  camera_->transform().SetPosition({1.0f, 2.0f, 3.0f});
  camera_->transform().SetLocalScale({5.0f, 5.0f, 5.0f});
  // The point lies 10 ahead of the camera at z = 3, so it must map to z = 10; were the scale of 5
  // counted, it would come out at 2.
  EXPECT_EQ(camera_->ViewMatrix().MultiplyPoint({1.0f, 2.0f, 13.0f}), (Vec3{0.0f, 0.0f, 10.0f}));
}

using ScreenCaptureTest = RenderFixture;

TEST_F(ScreenCaptureTest, HeadlessCaptureIsACopyOfTheSuppliedPicture) {
  auto picture = std::make_shared<Texture>(4, 2);
  picture->SetPixel(3, 1, Color32{10, 20, 30, 255});
  ScreenCapture::SetHeadlessImage(picture);

  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  ASSERT_EQ(shot->width(), 4);
  EXPECT_EQ(shot->GetPixel(3, 1), (Color32{10, 20, 30, 255}));
  shot->SetPixel(3, 1, Color32{0, 0, 0, 255});
  EXPECT_EQ(picture->GetPixel(3, 1), (Color32{10, 20, 30, 255})) << "the capture is a copy";
  // The first capture is still held, so its address cannot be reused and differing pointers prove
  // that a second texture was made.
  EXPECT_NE(ScreenCapture::CaptureScreenshotAsTexture().get(), shot.get());
}

TEST_F(ScreenCaptureTest, WithoutAPictureHeadlessCaptureIsABlackScreenAndSaysSo) {
  render_->SetHeadlessSize(320, 200);
  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  EXPECT_EQ(shot->width(), 320);
  EXPECT_EQ(shot->height(), 200);
  EXPECT_EQ(shot->GetPixel(100, 100), (Color32{0, 0, 0, 255}));
  EXPECT_TRUE(Log::Saw("no picture was supplied", LogLevel::Warning));
}

}  // namespace
}  // namespace engine::testing
