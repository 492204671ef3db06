#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The game's content folder:
//   build.json     {"scenes": ["Splash", "MainMenu", ...]}: the build list, in order
//   scenes/*.json  one file per scene, named after it
//   prefabs/*.json one file per prefab, named after it
//   levels/*.json  one file per level, numbered within its family (see LevelFiles.h)
//   assets.json    texture, mesh, material (and sound) recipes
class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root) : root_(std::move(root)) {}

  // One place a program may find its content in.
  struct Place {
    std::string origin;                // how errors name it: "--content", "the installed prefix"
    std::filesystem::path folder;      // empty: this place does not apply to this run
    bool chosen = false;               // named by the player: it must hold the content, no fallback
    std::string absent = "not given";  // why there is no folder, for the error
  };

  // The first of `places` (in order) whose folder holds a build.json. Throws std::runtime_error
  // naming the chosen place when it holds no content, or naming every place looked in when
  // none does.
  static std::filesystem::path Locate(const std::vector<Place>& places);
  // $DRIVETOWN_CONTENT, chosen when set.
  static Place FromEnvironment();
  // The content named by $DRIVETOWN_CONTENT, as CTest hands it to every test.
  static std::filesystem::path Locate() { return Locate({FromEnvironment()}); }

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path BuildFile() const { return root_ / "build.json"; }
  std::filesystem::path AssetsFile() const { return root_ / "assets.json"; }
  std::filesystem::path ScenePath(const std::string& name) const {
    return root_ / "scenes" / (name + ".json");
  }
  // Sorted by name; empty when the folder is missing.
  std::vector<std::filesystem::path> SceneFiles() const { return JsonFiles("scenes"); }
  std::vector<std::filesystem::path> PrefabFiles() const { return JsonFiles("prefabs"); }
  std::vector<std::filesystem::path> LevelFiles() const { return JsonFiles("levels"); }

  // How errors name a file: from the content folder's own name ("content/scenes/Garage.json").
  std::string DisplayName(const std::filesystem::path& file) const;

  // The scene names of build.json; a SceneError when it is missing or malformed.
  std::vector<std::string> ReadBuildList() const;

 private:
  std::vector<std::filesystem::path> JsonFiles(const char* folder) const;

  std::filesystem::path root_;
};

}  // namespace engine
