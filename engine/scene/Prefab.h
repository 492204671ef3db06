#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class Scene;

// A template object tree from content/prefabs/: the parsed file, kept as an asset. Every
// Instantiate builds an independent copy (its own objects and components); the assets it names
// stay shared.
class Prefab : public Object {
 public:
  // `document` is a whole prefab file: {"objects": [one root object]}; `file` names it in errors.
  // Throws SceneError when the file does not have that shape.
  Prefab(nlohmann::json document, std::string file);

  const nlohmann::json& RootObject() const { return document_["objects"][0]; }
  const std::string& File() const { return file_; }

  // Builds a copy into `scene`, detached: every field set and reference resolved, nothing
  // awake. Throws SceneError (and leaves nothing behind) when the prefab's data is faulty.
  std::shared_ptr<GameObject> Build(Scene& scene) const;

 private:
  nlohmann::json document_;
  std::string file_;
};

// A copy of the prefab in the active scene, at the prefab's own pose or at a world position and
// rotation, as a root or under `parent` (in the parent's scene). Awake and OnEnable run after
// every field and reference of the copy is in place.
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);

}  // namespace engine
