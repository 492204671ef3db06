/*
 * Gives each scene test its own engine with the test components registered, the assets cleared,
 * the log captured without echo, and the town folder installed as the source of its scenes.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFiles.h"
#include "tests/scene/TestComponents.h"

namespace engine::testing {

inline std::filesystem::path FixturePath(const char* name) {
  return std::filesystem::path(DRIVETOWN_FIXTURES) / name;
}

// A running engine that loads its scenes from the test content folder tests/fixtures/town.
class SceneFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    Assets::Clear();
    RegisterTestComponents();
    InstallSceneFiles(engine_, FixturePath("town"));
  }
  void TearDown() override { Log::SetEcho(true); }

  // Dereferences the active scene without a check, so a scene must be loaded first.
  Scene& scene() { return *engine_.ActiveScene(); }

  Engine engine_;
};

}  // namespace engine::testing
