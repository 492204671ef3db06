#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;
class LoadContext;
class Scene;

// Builds object trees from scene data, as scene files and prefabs write them:
//
//   {"name": "Canvas", "tag": "Untagged", "layer": "UI", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Button", "enabled": true, "interactable": true}],
//    "children": [...]}
//
// Only "name" is required. Wherever an object may stand, a prefab instance may stand instead
// (see PrefabInstance.h): it is expanded into ordinary object data first. Everything is built
// detached, so nothing wakes up while the file is read; references wait in the context until every
// object of the file exists.
class ObjectReader {
 public:
  ObjectReader(Scene& scene, LoadContext& context) : scene_(scene), context_(context) {}

  // The "objects" list of a scene or prefab document (which has no other key).
  static const nlohmann::json& ObjectList(const nlohmann::json& document, LoadContext& context);
  // One root object with its children and components, registered with the context for "#"
  // references.
  std::shared_ptr<GameObject> ReadRoot(const nlohmann::json& data, const std::string& at);

 private:
  std::string ReadName(const nlohmann::json& data, const std::string& at);

  // A prefab instance as the object data it stands for (kept in `expanded`), placed under
  // `parentPath` ("" for a root); any other data as written.
  const nlohmann::json& ObjectData(const nlohmann::json& data, const std::string& at,
                                   const std::string& parentPath, nlohmann::json& expanded) const;
  // `path` is the object's path in the scene, which a prefab instance below it needs.
  void ReadObject(GameObject& object, const nlohmann::json& data, const std::string& at, int depth,
                  const std::string& path);
  void ReadChild(GameObject& parent, const nlohmann::json& data, const std::string& at,
                 int parentDepth, const std::string& parentPath);
  void ReadLayer(GameObject& object, const nlohmann::json& value, const std::string& at);
  void ReadComponent(GameObject& object, const nlohmann::json& data, const std::string& at);

  Scene& scene_;
  LoadContext& context_;
};

}  // namespace engine
