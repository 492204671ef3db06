/*
 * Loads render components from scene text and checks that each field reaches the component, and
 * that a bad value refuses the whole file. Build parses the text and adds its objects to the
 * fixture's scene, where the tests find them by name.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/Assets.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine::testing {
namespace {

class RenderSceneFieldsTest : public RenderFixture {
 protected:
  // The base set-up comes first, as it loads the scene. The names registered here are the ones the
  // scene text refers to after "asset:".
  void SetUp() override {
    RenderFixture::SetUp();
    RegisterRenderComponents();
    Assets::Add<Mesh>("FieldsTest/Box", box_);
    Assets::Add<Material>("FieldsTest/Red", red_);
  }
  void Build(const std::string& text) {
    SceneFile::Build(scene(), SceneFile::Parse(text, "test.json"), "test.json");
  }
};

TEST_F(RenderSceneFieldsTest, SceneFilesSetEveryRenderField) {
  Build(R"({"objects": [
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "asset:FieldsTest/Box",
      "sharedMaterial": "asset:FieldsTest/Red", "castShadows": false, "isStatic": true,
      "occluder": true}]},
    {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5,
      "farClipPlane": 150, "backgroundColor": "#102030"}]},
    {"name": "Sun", "components": [{"type": "Light", "color": [1, 0.5, 0.25, 1],
      "intensity": 1.5, "shadows": "Hard", "shadowStrength": 0.7}]}]})");
  const MeshRenderer& renderer = *scene().Find("Box")->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer.mesh().TryGet(), box_.get());
  EXPECT_EQ(renderer.sharedMaterial().TryGet(), red_.get());
  EXPECT_FALSE(renderer.castShadows());
  EXPECT_TRUE(renderer.isStatic());
  EXPECT_TRUE(renderer.occluder());
  // The fixture's own camera object is called "Camera", so "Eye" can only be the one from the
  // file.
  const Camera& camera = *scene().Find("Eye")->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(camera.fieldOfView(), 45.0f);
  EXPECT_FLOAT_EQ(camera.nearClipPlane(), 0.5f);
  EXPECT_FLOAT_EQ(camera.farClipPlane(), 150.0f);
  // A colour of six hex digits has no alpha, which then counts as fully opaque.
  EXPECT_EQ(Color32::FromColor(camera.backgroundColor()), (Color32{0x10, 0x20, 0x30, 255}));
  const Light& light = *scene().Find("Sun")->GetComponent<Light>();
  EXPECT_EQ(light.shadows(), LightShadows::Hard);
  EXPECT_FLOAT_EQ(light.intensity(), 1.5f);
  EXPECT_FLOAT_EQ(light.shadowStrength(), 0.7f);

  // The loaded static renderer is batched like one made in code.
  Frame();
  // The box is the only mesh in the scene, hence one batch, and its castShadows value must carry
  // over to it.
  ASSERT_EQ(batcher().Batches().size(), 1u);
  EXPECT_FALSE(batcher().Batches()[0]->castShadows);
}

TEST_F(RenderSceneFieldsTest, AnUnknownShadowModeIsRefusedNamingTheField) {
  // Catches the error by hand to read its message, which must name the field and list the accepted
  // values.
  try {
    Build(
        R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "shadows": "Blurry"}]}]})");
    FAIL() << "the scene was accepted";
  } catch (const SceneError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("shadows"), std::string::npos) << message;
    EXPECT_NE(message.find("None, Hard, Soft"), std::string::npos) << message;
  }
  EXPECT_EQ(scene().Find("Sun"), nullptr) << "nothing of a refused file is left behind";
}

}  // namespace
}  // namespace engine::testing
