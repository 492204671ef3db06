#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FramePlanner.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatcher.h"

namespace engine::testing {
namespace {

using BatchingTest = RenderFixture;

// A batch's geometry as the drawing backend has it made, checked against the counts the batch
// gives beforehand.
struct Made {
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;
};
Made MakeGeometry(const StaticBatch& batch) {
  Made made;
  batch.MakeGeometry(made.vertices, made.indices);
  EXPECT_EQ(made.vertices.size(), batch.vertexCount);
  EXPECT_EQ(made.indices.size(), batch.indexCount);
  return made;
}

size_t VerticesIn(const StaticBatcher& batcher) {
  size_t count = 0;
  for (const auto& batch : batcher.Batches()) count += MakeGeometry(*batch).vertices.size();
  return count;
}

TEST_F(BatchingTest, StaticRenderersMergeIntoOneDrawCallPerMaterial) {
  camera_->transform().SetPosition({20.0f, 0.0f, -30.0f});  // from where every box shows
  for (int i = 0; i < 200; ++i) {
    // All within one cell of the ground.
    Box({1.0f + static_cast<float>(i % 20) * 2.0f, 0.0f, 10.0f + (i / 20) * 2.0f},
        i % 2 == 0 ? red_ : blue_, true);
  }
  const RenderStats& stats = Frame();
  EXPECT_EQ(stats.drawCalls, 2);
  EXPECT_EQ(stats.staticBatches, 2u);
  EXPECT_EQ(stats.triangles, 200u * 12u);
  EXPECT_EQ(VerticesIn(batcher()), 200u * 24u);
}

TEST_F(BatchingTest, StaticGeometryIsMergedInWorldSpace) {
  MeshRenderer& box = Box({3.0f, 1.0f, 20.0f}, red_, true);
  box.transform().SetLocalScale({2.0f, 4.0f, 2.0f});
  Frame();
  ASSERT_EQ(batcher().Batches().size(), 1u);
  const Bounds& bounds = batcher().Batches()[0]->bounds;
  EXPECT_EQ(bounds.min, (Vec3{2.0f, -1.0f, 19.0f}));
  EXPECT_EQ(bounds.max, (Vec3{4.0f, 3.0f, 21.0f}));
  // The vertices made for drawing stand where the box does, its corners on the bounds.
  Bounds made{};
  const Made geometry = MakeGeometry(*batcher().Batches()[0]);
  ASSERT_FALSE(geometry.vertices.empty());
  for (size_t i = 0; i < geometry.vertices.size(); ++i) {
    const float* p = geometry.vertices[i].position;
    const Bounds point{{p[0], p[1], p[2]}, {p[0], p[1], p[2]}};
    if (i == 0) {
      made = point;
    } else {
      made.Encapsulate(point);
    }
  }
  EXPECT_EQ(made.min, bounds.min);
  EXPECT_EQ(made.max, bounds.max);
}

// A mesh whose triangle names a vertex it does not have draws its other triangles only, and the
// batch says so before its geometry is made.
TEST_F(BatchingTest, TrianglesNamingMissingVerticesAreLeftOut) {
  auto broken = std::make_shared<Mesh>();
  broken->positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  broken->indices = {0, 1, 2, 0, 2, 3};
  MeshRenderer& renderer = Box({0.0f, 0.0f, 10.0f}, red_, true);
  renderer.SetMesh(broken);
  Box({1.0f, 0.0f, 10.0f}, red_, true);
  Frame();
  ASSERT_EQ(batcher().Batches().size(), 1u);
  const StaticBatch& batch = *batcher().Batches()[0];
  EXPECT_EQ(batch.indexCount, 3u + 36u);
  const Made made = MakeGeometry(batch);
  for (uint32_t index : made.indices) EXPECT_LT(index, made.vertices.size());
}

TEST_F(BatchingTest, OnlyTheBatchOfAChangedRendererIsRebuilt) {
  // Two far-apart groups land in different cells of the ground.
  MeshRenderer& near = Box({0.0f, 0.0f, 10.0f}, red_, true);
  Box({1.0f, 0.0f, 10.0f}, red_, true);
  Box({0.0f, 0.0f, 10.0f + StaticBatcher::kDefaultCellSize * 2.0f}, red_, true);
  Frame();
  ASSERT_EQ(batcher().Batches().size(), 2u);
  EXPECT_EQ(batcher().RebuiltLastUpdate(), 2u);

  Frame();
  EXPECT_EQ(batcher().RebuiltLastUpdate(), 0u) << "nothing changed, nothing to rebuild";

  near.transform().SetPosition({0.0f, 5.0f, 10.0f});
  Frame();
  EXPECT_EQ(batcher().RebuiltLastUpdate(), 1u);
  EXPECT_FLOAT_EQ(batcher().Batches()[0]->bounds.max.y, 5.5f);
}

// Every change that alters what a batch holds must reach it by the next frame.
TEST_F(BatchingTest, TogglingSwappingAndUnstaticking) {
  struct Case {
    const char* change;
    std::function<void(MeshRenderer&, BatchingTest&)> apply;
    size_t redVertices;
  };
  const Case cases[] = {
      {"object hidden", [](MeshRenderer& r, BatchingTest&) { r.gameObject().SetActive(false); },
       24},
      {"renderer disabled", [](MeshRenderer& r, BatchingTest&) { r.SetEnabled(false); }, 24},
      {"material swapped", [](MeshRenderer& r, BatchingTest& t) { r.SetMaterial(t.blue_); }, 24},
      {"no longer static", [](MeshRenderer& r, BatchingTest&) { r.SetStatic(false); }, 24},
      {"mesh removed", [](MeshRenderer& r, BatchingTest&) { r.SetMesh(nullptr); }, 24},
      {"moved within its cell",
       [](MeshRenderer& r, BatchingTest&) {
         r.transform().Translate({0.5f, 0.0f, 0.0f});
       },
       48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
    GameObject& eye = scene().CreateObject("Camera");
    eye.AddComponent<Camera>();
    MeshRenderer& changed = Box({0.0f, 0.0f, 10.0f}, red_, true);
    Box({2.0f, 0.0f, 10.0f}, red_, true);
    Frame();
    c.apply(changed, *this);
    Frame();
    size_t red = 0;
    for (const auto& batch : batcher().Batches()) {
      if (batch->material == red_.get()) red += MakeGeometry(*batch).vertices.size();
    }
    EXPECT_EQ(red, c.redVertices);
  }
}

TEST_F(BatchingTest, MovingRenderersOfOneMeshAndMaterialDrawAsOneInstancedCall) {
  for (int i = 0; i < 50; ++i) Box({static_cast<float>(i) - 25.0f, 0.0f, 30.0f}, red_, false);
  for (int i = 0; i < 5; ++i) Box({static_cast<float>(i), 2.0f, 30.0f}, blue_, false);
  const RenderStats& stats = Frame();
  EXPECT_EQ(stats.drawCalls, 2);
  EXPECT_EQ(stats.instances, 55u);
  EXPECT_EQ(stats.staticBatches, 0u);
}

TEST_F(BatchingTest, WhatTheCameraCannotSeeIsNotDrawn) {
  camera_->SetFarClipPlane(100.0f);
  Box({0.0f, 0.0f, 50.0f}, red_, false);    // in view
  Box({0.0f, 0.0f, -50.0f}, red_, false);   // behind
  Box({0.0f, 0.0f, 150.0f}, blue_, false);  // beyond the far plane
  Box({0.0f, 0.0f, 150.0f}, blue_, true);   // static, beyond the far plane
  const RenderStats& stats = Frame();
  EXPECT_EQ(stats.instances, 1u);
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.culled, 3u);

  camera_->SetFarClipPlane(250.0f);
  EXPECT_EQ(Frame().drawCalls, 3);
}

// Static cells and moving groups are drawn in one order, nearest first, so the car in front of
// the camera hides the street behind it before the street is shaded.
TEST_F(BatchingTest, DrawsGoNearestFirstWhetherStillOrMoving) {
  StaticBatcher& cells = batcher();
  cells.SetCellSize(20.0f);
  auto green = std::make_shared<Material>();
  Box({0.0f, 0.0f, 90.0f}, red_, true);   // a far cell
  Box({0.0f, 0.0f, 50.0f}, red_, true);   // a middle cell
  Box({0.0f, 0.0f, 4.0f}, blue_, false);  // the car ahead
  Box({5.0f, 0.0f, 70.0f}, green, false);
  Box({-5.0f, 0.0f, 30.0f}, green, false);  // the nearer of this group places it
  RenderStats stats;
  const FramePlan plan =
      FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                         QualitySettings::Current(), 1280, 720, stats);
  ASSERT_EQ(plan.opaqueOrder.size(), 4u);
  std::vector<float> distances;
  for (const DrawRef& ref : plan.opaqueOrder) {
    if (ref.instanced) {
      const InstancedDraw& draw = plan.instanced.at(ref.index);
      float nearest = 1e9f;
      for (const Matrix4& model : draw.models) nearest = std::min(nearest, model.m[14]);
      distances.push_back(nearest);
    } else {
      distances.push_back(plan.batches.at(ref.index)->bounds.Center().z);
    }
  }
  EXPECT_EQ(distances, (std::vector<float>{4.0f, 30.0f, 50.0f, 90.0f}));
}

// A solid house 20 m ahead hides the boxes wholly behind it from the frame, still or moving,
// and nothing that shows beside or above it; each batch draws the runs of its pieces that are
// left, and every triangle of those runs belongs to a piece that shows.
TEST_F(BatchingTest, WhatAHouseHidesIsLeftOutAndWhatPeeksPastItIsDrawn) {
  MeshRenderer& house = Box({0.0f, 0.0f, 21.0f}, blue_, true);
  house.transform().SetLocalScale({10.0f, 6.0f, 2.0f});
  struct Case {
    const char* what;
    Vec3 at;
    bool isStatic;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"still, straight behind", {0.0f, 0.0f, 40.0f}, true, false},
      {"still, behind and a little aside", {-3.0f, 1.0f, 60.0f}, true, false},
      {"still, behind but reaching past the side", {10.5f, 0.0f, 40.0f}, true, true},
      {"still, behind and above the roof", {0.0f, 6.5f, 40.0f}, true, true},
      {"still, beside", {8.0f, 0.0f, 21.0f}, true, true},
      {"still, in front", {0.0f, 0.0f, 10.0f}, true, true},
      {"moving, straight behind", {1.0f, 0.0f, 45.0f}, false, false},
      {"moving, beside", {-10.0f, 0.0f, 30.0f}, false, true},
  };
  std::vector<MeshRenderer*> boxes;
  for (const Case& c : cases) boxes.push_back(&Box(c.at, red_, c.isStatic));

  // Without the house being solid, everything is drawn.
  size_t everything = Frame().triangles;
  EXPECT_EQ(everything, cases.size() * 12u + 12u);
  house.SetOccluder(true);
  const RenderStats& stats = Frame();
  size_t hidden = 0;
  for (const Case& c : cases) hidden += c.shown ? 0 : 1;
  EXPECT_EQ(stats.occluded, hidden);
  EXPECT_EQ(stats.triangles, everything - hidden * 12u);

  RenderStats planned;
  const FramePlan plan =
      FramePlanner::Plan(scene().Service<RenderWorld>(), RenderSettings::Of(scene()),
                         QualitySettings::Current(), 1280, 720, planned);
  // The centres of the boxes the plan draws.
  std::vector<Vec3> drawn;
  for (size_t b = 0; b < plan.batches.size(); ++b) {
    const Made made = MakeGeometry(*plan.batches[b]);
    std::vector<IndexRange> ranges = plan.batchRanges[b];
    if (ranges.empty()) ranges.push_back(IndexRange{0, static_cast<uint32_t>(made.indices.size())});
    for (const IndexRange& range : ranges) {
      ASSERT_EQ(range.count % 36, 0u) << "whole boxes";
      for (uint32_t box = range.first; box < range.first + range.count; box += 36) {
        Vec3 low{1e9f, 1e9f, 1e9f};
        Vec3 high = low * -1.0f;
        for (uint32_t i = box; i < box + 36; ++i) {
          const float* p = made.vertices[made.indices[i]].position;
          low = Vec3::Min(low, Vec3{p[0], p[1], p[2]});
          high = Vec3::Max(high, Vec3{p[0], p[1], p[2]});
        }
        drawn.push_back((low + high) * 0.5f);
      }
    }
  }
  for (const InstancedDraw& draw : plan.instanced) {
    for (const Matrix4& model : draw.models) drawn.push_back(model.MultiplyPoint3x4(Vec3::Zero()));
  }
  auto isDrawn = [&drawn](Vec3 at) {
    return std::any_of(drawn.begin(), drawn.end(),
                       [at](Vec3 d) { return (d - at).SqrMagnitude() < 1e-4f; });
  };
  EXPECT_TRUE(isDrawn({0.0f, 0.0f, 21.0f})) << "the house";
  for (const Case& c : cases) EXPECT_EQ(isDrawn(c.at), c.shown) << c.what;
  EXPECT_EQ(drawn.size(), 1u + cases.size() - hidden);
}

// Pieces of a batch outside the view are left out of its runs as well, and a batch whose
// pieces are all hidden is no draw call at all.
TEST_F(BatchingTest, ABatchDrawsOnlyItsPiecesInViewAndNotHidden) {
  batcher().SetCellSize(1000.0f);  // everything below in one cell
  MeshRenderer& house = Box({0.0f, 0.0f, 11.0f}, blue_, true);
  house.transform().SetLocalScale({8.0f, 8.0f, 2.0f});
  house.SetOccluder(true);
  Box({0.0f, 0.0f, 30.0f}, red_, true);   // hidden
  Box({200.0f, 0.0f, 5.0f}, red_, true);  // far out to the side
  const RenderStats& hiddenAll = Frame();
  EXPECT_EQ(hiddenAll.drawCalls, 1) << "the red batch is left out";
  EXPECT_EQ(hiddenAll.occluded, 1u);

  Box({20.0f, 0.0f, 30.0f}, red_, true);  // beside the house
  const RenderStats& stats = Frame();
  EXPECT_EQ(stats.drawCalls, 2);
  EXPECT_EQ(stats.triangles, 24u) << "the house and the box beside it";
}

TEST_F(BatchingTest, ManyStaticBoxesStayWellUnderTwoHundredDrawCalls) {
  // A town-sized grid: 2,000 boxes in 8 materials over 400 x 400 metres.
  std::shared_ptr<Material> materials[8];
  for (auto& material : materials) material = std::make_shared<Material>();
  camera_->transform().SetPosition({0.0f, 30.0f, -200.0f});
  camera_->SetFarClipPlane(1000.0f);
  for (int i = 0; i < 2000; ++i) {
    Box({static_cast<float>(i % 50) * 8.0f - 200.0f, 0.0f, static_cast<float>(i / 50) * 10.0f},
        materials[i % 8], true);
  }
  const RenderStats& stats = Frame();
  EXPECT_LT(stats.drawCalls, 200);
  EXPECT_EQ(stats.triangles, 2000u * 12u);
}

}  // namespace
}  // namespace engine::testing
