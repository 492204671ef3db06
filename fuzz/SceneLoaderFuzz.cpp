// Feeds arbitrary bytes to the scene loader. Any outcome but a built scene or a SceneError (a
// crash, a sanitizer report, another exception escaping) is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "tests/scene/TestComponents.h"

namespace {

bool Prepare() {
  engine::Log::SetEcho(false);
  engine::testing::RegisterTestComponents();
  // The test content's assets and prefab, so references can resolve as well as fail.
  engine::LoadAssets(std::filesystem::path(DRIVETOWN_FIXTURES) / "town");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Prepare();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Clock clock;
  engine::Scene scene("Fuzz", -1, clock);
  try {
    engine::SceneFile::Build(scene, engine::SceneFile::Parse(text, "fuzz.json"), "fuzz.json");
    // A scene that loads must also survive being driven: instantiate the prefab it may name.
    if (auto* director = scene.FindComponent<engine::testing::LevelDirector>(true)) {
      if (const engine::Prefab* prefab = director->CarPrefab.TryGet()) {
        scene.AttachRoot(prefab->Build(scene));
      }
      for (size_t i = 0; i < director->Levels.size(); ++i) (void)director->Levels[i].TryGet();
    }
    if (auto* board = scene.FindComponent<engine::testing::Signboard>(true))
      board->onClick.Invoke();
  } catch (const engine::SceneError&) {
    // The expected refusal of a faulty file.
  }
  engine::Log::ClearCapture();
  return 0;
}
