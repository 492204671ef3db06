#include "engine/scene/SceneFile.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/LevelFiles.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"
#include "engine/scene/SceneError.h"

namespace engine {

nlohmann::json SceneFile::Parse(std::string_view text, const std::string& file) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& error) {
    // Syntax errors, and numbers too large for a double, which the library reports apart.
    // Its "[json.exception.parse_error.101] " tag means nothing to an author: drop it.
    std::string message = error.what();
    if (const size_t tag = message.find("] ");
        message.rfind("[json.", 0) == 0 && tag != std::string::npos) {
      message = message.substr(tag + 2);
    }
    throw SceneError(file, "", "not valid JSON: " + message);
  }
}

nlohmann::json SceneFile::Read(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(file, "", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file);
}

void SceneFile::Build(Scene& scene, const nlohmann::json& document, const std::string& file,
                      const std::function<bool(const std::string&)>& sceneNames,
                      const ContentFolder* content) {
  std::vector<LevelFiles::Origin> origins;
  const bool takesLevels = LevelFiles::TakesLevels(document);
  const nlohmann::json withLevels =
      takesLevels ? LevelFiles::Merge(document, file, content, origins) : nlohmann::json();
  const nlohmann::json& merged = takesLevels ? withLevels : document;
  LoadContext context(file, sceneNames);
  ObjectReader reader(scene, context);
  std::vector<std::shared_ptr<GameObject>> roots;
  try {
    const nlohmann::json& objects = ObjectReader::ObjectList(merged, context);
    roots.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      roots.push_back(reader.ReadRoot(objects[i], JsonPath("/objects", i)));
    }
    context.RunDeferred();
  } catch (const SceneError& error) {
    throw LevelFiles::Locate(error, file, origins);
  }
  for (const auto& root : roots) scene.AttachRoot(root);
}

void SceneFile::Load(Scene& scene, const std::filesystem::path& path) {
  Build(scene, Read(path, path.string()), path.string());
}

}  // namespace engine
