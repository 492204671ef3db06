/*
 * Connects a content folder to the engine and checks such a folder as a whole. InstallSceneFiles
 * loads the assets, sets the build list and gives the scene manager a source that reads a scene's
 * file when its builder runs. CheckContent goes through the same loading and building, but into
 * scratch scenes, and reports the first problem or a summary. Assets must be loaded before prefabs
 * or scenes are built, since these look them up by name.
 */
#include "engine/scene/SceneFiles.h"

#include <functional>
#include <map>
#include <ostream>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/LevelFiles.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The returned function refers to `names`, which must outlive it; both callers keep their set
// alive during the build.
std::function<bool(const std::string&)> InBuildList(const std::set<std::string>& names) {
  return [&names](const std::string& name) { return names.count(name) != 0; };
}

}  // namespace

void InstallSceneFiles(Engine& engine, const fs::path& contentRoot) {
  const ContentFolder content(contentRoot);
  AssetLibrary::Load(content);
  std::vector<std::string> buildList = content.ReadBuildList();
  // Copied before the list is moved into the scene manager on the next line.
  const std::set<std::string> names(buildList.begin(), buildList.end());
  engine.Scenes().SetBuildList(std::move(buildList));
  SceneManager& scenes = engine.Scenes();
  // Content and names are locals, so the lambda keeps copies. The scene manager is held by
  // reference and must outlive the source.
  scenes.SetSource([content, names, &scenes](const std::string& name) -> SceneManager::Builder {
    // An empty builder tells the manager that this source has no such scene.
    if (names.count(name) == 0) return {};
    // The builder carries its own copies too, so it does not depend on the source that made it.
    // The file is read on each run, not when the source is installed.
    return [content, name, names, &scenes](Scene& scene) {
      const fs::path path = content.ScenePath(name);
      const std::string file = content.DisplayName(path);
      const nlohmann::json document = SceneFile::Read(path, file);
      scenes.Note("scene \"" + name + "\" read");
      SceneFile::Build(scene, document, file, InBuildList(names), &content);
    };
  });
}

namespace {

// A scene that never becomes live: what a check builds into, so nothing wakes up.
struct ScratchScene {
  // The clock is declared before the scene so that it exists when the scene is constructed with
  // it. BeginBuilding makes attached roots wait, and nothing here ends that state.
  ScratchScene() : scene("check", -1, clock) { scene.BeginBuilding(); }
  Clock clock;
  Scene scene;
};

// Every level file belongs to a family some scene takes, and holds only parts some scene of
// that family takes: a misspelt part would otherwise be left out without a word. Returns the
// number of level files.
size_t CheckLevelParts(const ContentFolder& content,
                       const std::map<std::string, std::set<std::string>>& partsTaken) {
  size_t count = 0;
  for (const fs::path& path : content.LevelFiles()) {
    const std::string file = content.DisplayName(path);
    const std::string stem = path.stem().string();
    const size_t dash = stem.rfind('-');
    // The family is the stem up to its last dash: "Boss-Rush-2" belongs to "Boss-Rush", and a stem
    // without a dash is a family by itself.
    const auto family = partsTaken.find(dash == std::string::npos ? stem : stem.substr(0, dash));
    if (family == partsTaken.end()) {
      throw SceneError(file, "", "no scene takes its levels from this family of files");
    }
    const nlohmann::json parts = SceneFile::Read(path, file);
    if (!parts.is_object()) throw SceneError(file, "", "expected an object of the level's parts");
    for (const auto& [part, value] : parts.items()) {
      if (family->second.count(part) == 0) {
        std::string known;
        // A std::set iterates in sorted order, so the message lists the parts alphabetically.
        for (const std::string& each : family->second) known += (known.empty() ? "" : ", ") + each;
        throw SceneError(file, JsonPath("", part),
                         "no scene takes a part \"" + part + "\" (they take " + known + ")");
      }
    }
    ++count;
  }
  return count;
}

}  // namespace

// Returns 0 when everything passed and 1 otherwise, as a process exit code would. It stops at the
// first error, and the summary is written only after all checks.
int CheckContent(const fs::path& contentRoot, std::ostream& out) {
  const ContentFolder content(contentRoot);
  try {
    if (!fs::is_directory(contentRoot)) {
      out << contentRoot.string() << ": no such content folder\n";
      return 1;
    }
    AssetLibrary::Load(content);
    size_t prefabs = 0;
    for (const fs::path& path : content.PrefabFiles()) {
      const Prefab* prefab = Assets::Find<Prefab>(path.stem().string());
      ScratchScene scratch;
      // The built copy is dropped at once; building it is the check, as it covers components,
      // fields and references that the Prefab constructor leaves unchecked.
      prefab->Build(scratch.scene);
      ++prefabs;
    }
    const std::vector<std::string> buildList = content.ReadBuildList();
    for (size_t i = 0; i < buildList.size(); ++i) {
      const fs::path scene = content.ScenePath(buildList[i]);
      if (!fs::exists(scene)) {
        // The fault is reported against the build list entry, not the scene: a missing third scene
        // is named at "/scenes/2" of the build file.
        LoadContext(content.DisplayName(content.BuildFile()))
            .Fail(JsonPath("/scenes", i), "no scene file " + content.DisplayName(scene));
      }
      if (!fs::is_regular_file(scene)) {
        LoadContext(content.DisplayName(content.BuildFile()))
            .Fail(JsonPath("/scenes", i), content.DisplayName(scene) + " is not a regular file");
      }
    }
    const std::set<std::string> listed(buildList.begin(), buildList.end());
    size_t scenes = 0;
    size_t unlisted = 0;
    std::map<std::string, std::set<std::string>> partsTaken;  // family -> parts
    // Goes through every scene file in the folder, so scenes outside the build list are checked as
    // well; they are merely counted as unlisted.
    for (const fs::path& path : content.SceneFiles()) {
      const std::string file = content.DisplayName(path);
      ScratchScene scratch;
      const nlohmann::json document = SceneFile::Read(path, file);
      SceneFile::Build(scratch.scene, document, file, InBuildList(listed), &content);
      for (const auto& [family, parts] : LevelFiles::PartsByFamily(document)) {
        // Scenes may share a family and take different parts of it, so the parts are united. Level
        // files can be judged only after this loop has seen all scenes.
        partsTaken[family].insert(parts.begin(), parts.end());
      }
      ++scenes;
      if (listed.count(path.stem().string()) == 0) ++unlisted;
    }
    const size_t levels = CheckLevelParts(content, partsTaken);
    out << "content is valid: " << scenes << " scenes (" << unlisted << " not in the build list), "
        << prefabs << " prefabs, " << levels << " level files, " << Assets::Names<Texture>().size()
        << " textures, " << Assets::Names<Mesh>().size() << " meshes, "
        << Assets::Names<Material>().size() << " materials\n";
    return 0;
  } catch (const SceneError& error) {
    out << error.what() << "\n";
  } catch (const std::exception& error) {
    out << contentRoot.string() << ": " << error.what() << "\n";
  }
  return 1;
}

}  // namespace engine
