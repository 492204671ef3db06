/*
 * Keeps a prefab file as parsed JSON and makes detached object trees from it on demand. Both
 * Instantiate forms pick a scene, have Build read a new copy for it, settle the pose and attach
 * the copy last. Attaching is what lets the copy wake up, so it must stay the final step.
 */
#include "engine/scene/Prefab.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"
#include "engine/scene/SceneError.h"

namespace engine {

Prefab::Prefab(nlohmann::json document, std::string file)
    : document_(std::move(document)), file_(std::move(file)) {
  // Only the shape is checked here; the objects themselves are checked when built, once every
  // component type and every other prefab is known.
  LoadContext context(file_);
  const nlohmann::json& objects = ObjectReader::ObjectList(document_, context);
  if (objects.size() != 1) {
    context.Fail("/objects",
                 "a prefab holds exactly one root object, not " + std::to_string(objects.size()));
  }
}

std::shared_ptr<GameObject> Prefab::Build(Scene& scene) const {
  LoadContext context(file_);
  std::shared_ptr<GameObject> root =
      ObjectReader(scene, context).ReadRoot(RootObject(), "/objects/0");
  // References may point at any object of the copy, so they are resolved once the whole tree
  // exists. If one fails, the exception releases `root` before anything was attached to the scene.
  context.RunDeferred();
  return root;
}

namespace {

Scene& SceneFor(GameObject* parent) {
  if (parent != nullptr) return parent->scene();
  Scene* active = Engine::Current().ActiveScene();
  if (active == nullptr) throw std::logic_error("Instantiate needs a loaded scene");
  return *active;
}

// Attaches a copy whose pose is meant in world space: `true` keeps that pose under the new parent.
GameObject& Place(const std::shared_ptr<GameObject>& copy, GameObject* parent) {
  if (parent != nullptr) {
    copy->SetParent(parent, true);
  } else {
    copy->scene().AttachRoot(copy);
  }
  return *copy;
}

}  // namespace

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) {
  std::shared_ptr<GameObject> copy = prefab.Build(SceneFor(parent));
  if (parent != nullptr) {
    // The prefab's own pose is taken as local to the new parent.
    copy->SetParent(parent, false);
    return *copy;
  }
  return Place(copy, nullptr);
}

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  std::shared_ptr<GameObject> copy = prefab.Build(SceneFor(parent));
  // The detached copy has no parent yet, so its local pose equals its world pose; set it before
  // Place.
  copy->transform().SetLocalPosition(position);
  copy->transform().SetLocalRotation(rotation);
  return Place(copy, parent);
}

}  // namespace engine
