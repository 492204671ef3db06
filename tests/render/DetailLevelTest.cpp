#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/DetailLevel.h"
#include "engine/render/FramePlanner.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatcher.h"

namespace engine::testing {
namespace {

// 720 pixels tall at 60 degrees: one metre at one metre spans 623.5 pixels, so a 6 m tree
// drops below 40 pixels at 93.5 m and below one pixel at 3.7 km.
TEST(ChooseDetail, GoesByThePiecesSizeOnScreenAtTheBoxsNearestPoint) {
  const DetailView view = DetailView::Of(Vec3::Zero(), 720, 60.0f);
  EXPECT_NEAR(view.focalPixels, 623.5f, 0.1f);
  const Bounds box{{-5.0f, 0.0f, 0.0f}, {5.0f, 10.0f, 20.0f}};  // 20 m deep
  auto at = [&](Vec3 offset) { return Bounds{box.min + offset, box.max + offset}; };
  struct Case {
    const char* where;
    Bounds box;
    float pieceSize;
    Detail expected;
  };
  const Case cases[] = {
      {"camera inside the box", box, 0.01f, Detail::Full},
      {"near edge at 90 m", at({0.0f, 0.0f, 90.0f}), 6.0f, Detail::Full},
      // The far edge is 117 m off: the near one decides.
      {"near edge at 97 m", at({0.0f, 0.0f, 97.0f}), 6.0f, Detail::Far},
      {"beside, 90 m across and 90 m up", at({95.0f, 90.0f, 0.0f}), 6.0f, Detail::Far},
      {"behind the camera counts alike", at({0.0f, 0.0f, -120.0f}), 6.0f, Detail::Far},
      {"twice the size, twice as far", at({0.0f, 0.0f, 180.0f}), 12.0f, Detail::Full},
      {"3.6 km", at({0.0f, 0.0f, 3600.0f}), 6.0f, Detail::Far},
      {"3.8 km", at({0.0f, 0.0f, 3800.0f}), 6.0f, Detail::Hidden},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDetail(c.box, c.pieceSize, view), c.expected) << c.where;
  }
  // A narrower view or a taller screen makes the same thing bigger.
  const Bounds far = at({0.0f, 0.0f, 120.0f});
  EXPECT_EQ(ChooseDetail(far, 6.0f, view), Detail::Far);
  EXPECT_EQ(ChooseDetail(far, 6.0f, DetailView::Of(Vec3::Zero(), 720, 40.0f)), Detail::Full);
  EXPECT_EQ(ChooseDetail(far, 6.0f, DetailView::Of(Vec3::Zero(), 1080, 60.0f)), Detail::Full);
}

TEST(ShowsVersion, EachDetailDrawsOneVersionOfAPieceAndAPlainBatchUntilHidden) {
  const Detail details[] = {Detail::Full, Detail::Far, Detail::Hidden};
  const bool only[] = {true, true, false};
  const bool nearVersion[] = {true, false, false};
  const bool farVersion[] = {false, true, false};
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(Shows(BatchVersion::Only, details[d]), only[d]) << d;
    EXPECT_EQ(Shows(BatchVersion::Near, details[d]), nearVersion[d]) << d;
    EXPECT_EQ(Shows(BatchVersion::Far, details[d]), farVersion[d]) << d;
  }
}

// A row of trees drawn from one renderer, 6 m each, with a far version of half the triangles.
class FarVersions : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    camera_->SetFarClipPlane(1000.0f);
    far_ = MeshShapes::Box({2.0f, 6.0f, 2.0f});
    far_->indices.resize(18);  // six of its twelve triangles
    near_ = MeshShapes::Box({2.0f, 6.0f, 2.0f});
  }

  MeshRenderer& Trees(Vec3 position) {
    MeshRenderer& trees = Box(position, red_, true);
    trees.SetMesh(near_);
    trees.SetFarMesh(far_);
    trees.SetPieceSize(6.0f);
    return trees;
  }

  FramePlan Plan(ShadowQuality shadows = ShadowQuality::Disable) {
    QualityState quality = QualitySettings::Current();
    quality.shadows = shadows;
    RenderStats stats;
    engine_.Frame(1.0 / 60.0);
    return FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()), quality,
                              1280, 720, stats);
  }

  std::shared_ptr<Mesh> near_, far_;
};

TEST_F(FarVersions, ANearAndAFarBatchShareTheirBoundsAndOneOfThemIsDrawn) {
  Trees({0.0f, 3.0f, 60.0f});
  Frame();
  ASSERT_EQ(batcher().Batches().size(), 2u);
  const StaticBatch& a = *batcher().Batches()[0];
  const StaticBatch& b = *batcher().Batches()[1];
  EXPECT_EQ(a.version, BatchVersion::Near);
  EXPECT_EQ(b.version, BatchVersion::Far);
  EXPECT_EQ(a.indexCount, 36u);
  EXPECT_EQ(b.indexCount, 18u);
  EXPECT_EQ(a.bounds.min, b.bounds.min);
  EXPECT_EQ(a.bounds.max, b.bounds.max);
  EXPECT_FLOAT_EQ(a.pieceSize, 6.0f);

  struct Case {
    float distance;
    BatchVersion drawn;
  };
  for (const Case& c : {Case{60.0f, BatchVersion::Near}, Case{150.0f, BatchVersion::Far}}) {
    camera_->transform().SetPosition({0.0f, 3.0f, 60.0f - c.distance});
    const FramePlan plan = Plan(ShadowQuality::HardOnly);
    ASSERT_EQ(plan.batches.size(), 1u) << c.distance;
    EXPECT_EQ(plan.batches[0]->version, c.drawn) << c.distance;
  }
}

TEST_F(FarVersions, TheShadowMapCastsTheVersionTheViewDraws) {
  Sun(LightShadows::Hard);
  // Bushes of 1.5 m take their far version beyond 23 m, inside the shadows' reach.
  Trees({0.0f, 3.0f, 20.0f}).SetPieceSize(1.5f);
  std::vector<BatchVersion> drawn;
  for (float back : {0.0f, 15.0f}) {
    camera_->transform().SetPosition({0.0f, 3.0f, -back});
    const FramePlan plan = Plan(ShadowQuality::HardOnly);
    ASSERT_TRUE(plan.shadow.enabled);
    ASSERT_EQ(plan.batches.size(), 1u) << back;
    ASSERT_EQ(plan.shadowBatches.size(), 1u) << back;
    EXPECT_EQ(plan.shadowBatches[0], plan.batches[0]) << back;
    drawn.push_back(plan.batches[0]->version);
  }
  EXPECT_EQ(drawn, (std::vector<BatchVersion>{BatchVersion::Near, BatchVersion::Far}));
}

TEST_F(FarVersions, WhatIsBelowAPixelIsLeftOutAndTheRestStays) {
  // A 1 m box 700 m off spans 0.9 pixels; a 10 m one beside it spans 9.
  Box({0.0f, 0.0f, 700.0f}, red_, true);
  MeshRenderer& big = Box({0.0f, 0.0f, 700.0f}, blue_, true);
  big.transform().SetLocalScale({10.0f, 10.0f, 10.0f});
  // Nor does a far version empty of triangles leave anything to draw.
  MeshRenderer& trees = Trees({0.0f, 3.0f, 400.0f});
  const auto nothing = std::make_shared<Mesh>();
  trees.SetFarMesh(nothing);
  const FramePlan plan = Plan();
  ASSERT_EQ(plan.batches.size(), 1u);
  EXPECT_EQ(plan.batches[0]->material, blue_.get());
}

// The frame report counts the things left out; a row of trees with a far version is two
// batches, but one thing whichever way it is left out.
TEST_F(FarVersions, TreesLeftOutCountOnceWhicheverWayTheyAreLeftOut) {
  struct Case {
    const char* why;
    Vec3 at;
    bool emptyFarVersion;
    size_t culled;
  };
  const Case cases[] = {
      {"in view and near", {0.0f, 3.0f, 60.0f}, false, 0},
      {"in view and far", {0.0f, 3.0f, 400.0f}, false, 0},
      {"behind the camera", {0.0f, 3.0f, -60.0f}, false, 1},
      {"under a pixel", {0.0f, 3.0f, 5000.0f}, false, 1},
      {"far, with nothing in its far version", {0.0f, 3.0f, 400.0f}, true, 1},
  };
  const auto nothing = std::make_shared<Mesh>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
    GameObject& eye = scene().CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>().SetFarClipPlane(10000.0f);
    MeshRenderer& trees = Trees(c.at);
    if (c.emptyFarVersion) trees.SetFarMesh(nothing);
    const RenderStats& stats = Frame();
    EXPECT_EQ(stats.culled, c.culled);
    EXPECT_EQ(stats.drawCalls, c.culled == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace engine::testing
