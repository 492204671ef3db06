#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class ContentFolder;
class Scene;

// One scene file: {"objects": [...]}, a list of root objects in the format ObjectReader
// describes, and optionally {"levels": {...}}, the level files it merges in (LevelFiles.h).
class SceneFile {
 public:
  // Parses JSON text; a syntax error is a SceneError naming `file` and the line and column.
  static nlohmann::json Parse(std::string_view text, const std::string& file);
  // Reads and parses a file; `file` is how errors name it.
  static nlohmann::json Read(const std::filesystem::path& path, const std::string& file);

  // Builds every object of the document into `scene`, all or nothing: a SceneError leaves no
  // object of the document behind. While the scene is being built the roots wait; otherwise
  // they are activated at once, after every reference is in place.
  // `sceneNames`, when given, tells which scene names the build list holds: a scene-name field
  // naming another is refused. Level files are read from `content`; a scene that names them
  // cannot be built without one.
  static void Build(Scene& scene, const nlohmann::json& document, const std::string& file,
                    const std::function<bool(const std::string&)>& sceneNames = {},
                    const ContentFolder* content = nullptr);
  // Read, then Build; errors name the path as given.
  static void Load(Scene& scene, const std::filesystem::path& path);
};

}  // namespace engine
