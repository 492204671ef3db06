/*
 * Turns the JSON object list of a scene or prefab file into live objects with their components and
 * children. ObjectList checks the document's outer shape, then ReadRoot builds each root and
 * ReadObject descends through ReadChild, which calls it again one level deeper. Prefab instances
 * are expanded before their name is read, so the rest of the code sees plain object data. Two
 * paths travel down together: `at` locates the JSON for errors, while the other is made of object
 * names. Any bad input throws through the shared context, which leaves the object partly built.
 */
#include "engine/scene/ObjectReader.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/scene/Fields.h"
#include "engine/scene/PrefabInstance.h"

namespace engine {

using nlohmann::json;

namespace {

// ReadObject refuses keys that are not listed here. A key added only here would be accepted and
// then ignored, so it also needs a branch there and a place in the error text.
constexpr const char* kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                       "rotation", "scale", "components", "children"};

bool IsObjectKey(const std::string& key) {
  return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

}  // namespace

// Returns a reference into `document`, which must outlive its use. A "levels" section is refused
// like any other extra key, so level files have to be merged in before this call.
const json& ObjectReader::ObjectList(const json& document, LoadContext& context) {
  if (!document.is_object()) {
    context.Fail("", "expected {\"objects\": [...]}, got " + DescribeJson(document));
  }
  // Stray keys are checked before the missing list, so a misspelt "object" is reported by its own
  // name.
  for (const auto& [key, value] : document.items()) {
    if (key != "objects") {
      context.Fail(JsonPath("", key), "unknown key \"" + key + "\" (the file has \"objects\")");
    }
  }
  auto objects = document.find("objects");
  if (objects == document.end()) context.Fail("", "the file has no \"objects\" list");
  if (!objects->is_array()) {
    context.Fail("/objects", "expected a list of objects, got " + DescribeJson(*objects));
  }
  return *objects;
}

std::string ObjectReader::ReadName(const json& data, const std::string& at) {
  if (!data.is_object()) context_.Fail(at, "expected an object, got " + DescribeJson(data));
  auto name = data.find("name");
  if (name == data.end()) context_.Fail(at, "an object needs a \"name\"");
  if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
    context_.Fail(JsonPath(at, "name"), "a name is a non-empty string, got " + DescribeJson(*name));
  }
  const std::string& text = name->get_ref<const std::string&>();
  // FindObject splits paths at '/', so an object with a slash in its name could not be reached by
  // any path.
  if (text.find('/') != std::string::npos) {
    context_.Fail(JsonPath(at, "name"), "a name cannot hold '/', which separates path parts");
  }
  return text;
}

// Plain data is returned as it is; an instance is expanded into the caller's `expanded`, and the
// result refers to that. The caller must therefore keep both alive while it uses the result. An
// instance named "Back" under "Canvas/List" is expanded with the path "Canvas/List/Back", a root
// instance with just its name.
const json& ObjectReader::ObjectData(const json& data, const std::string& at,
                                     const std::string& parentPath, json& expanded) const {
  if (!IsPrefabInstance(data)) return data;
  const std::string name = InstanceName(data, at, context_);
  expanded =
      ExpandPrefabInstance(data, at, parentPath.empty() ? name : parentPath + "/" + name, context_);
  return expanded;
}

std::shared_ptr<GameObject> ObjectReader::ReadRoot(const json& written, const std::string& at) {
  json expanded;
  const json& data = ObjectData(written, at, "", expanded);
  std::shared_ptr<GameObject> root = scene_.CreateDetached(ReadName(data, at));
  // Registered before its contents are read, so a lookup made from then on can already reach this
  // root.
  context_.AddRoot(*root);
  ReadObject(*root, data, at, 0, root->Name());
  return root;
}

void ObjectReader::ReadObject(GameObject& object, const json& data, const std::string& at,
                              int depth, const std::string& path) {
  // The root has depth 0, so with a limit of 64 an object 64 levels below it is still read and one
  // at 65 fails.
  if (depth > LoadContext::kMaxNesting) {
    context_.Fail(
        at, "objects nest deeper than " + std::to_string(LoadContext::kMaxNesting) + " levels");
  }
  // This pass checks every key and sets the plain values. "name", "components" and "children" pass
  // without a branch: the name was used to create the object, and the two lists are read below.
  for (const auto& [key, value] : data.items()) {
    const std::string here = JsonPath(at, key);
    if (!IsObjectKey(key)) {
      context_.Fail(here, "unknown key \"" + key +
                              "\" (an object has name, tag, layer, active, position, rotation, "
                              "scale, components and children)");
    }
    if (key == "tag") {
      std::string tag;
      ReadValue(value, tag, context_, here);
      object.SetTag(std::move(tag));
    } else if (key == "layer") {
      ReadLayer(object, value, here);
    } else if (key == "active") {
      bool active = true;
      ReadValue(value, active, context_, here);
      object.SetActive(active);
    } else if (key == "position") {
      Vec3 position;
      ReadValue(value, position, context_, here);
      object.transform().SetLocalPosition(position);
    } else if (key == "rotation") {
      Quat rotation;
      ReadValue(value, rotation, context_, here);
      object.transform().SetLocalRotation(rotation);
    } else if (key == "scale") {
      Vec3 scale;
      ReadValue(value, scale, context_, here);
      object.transform().SetLocalScale(scale);
    }
  }
  // Read after the loop, so tag, layer, active state and transform are set before any component is
  // created, wherever the keys stand in the data.
  if (auto components = data.find("components"); components != data.end()) {
    const std::string here = JsonPath(at, "components");
    if (!components->is_array()) {
      context_.Fail(here, "expected a list of components, got " + DescribeJson(*components));
    }
    for (size_t i = 0; i < components->size(); ++i) {
      ReadComponent(object, (*components)[i], JsonPath(here, i));
    }
  }
  // Children come after the object's own components, so those exist before any child is created.
  if (auto children = data.find("children"); children != data.end()) {
    const std::string here = JsonPath(at, "children");
    if (!children->is_array()) {
      context_.Fail(here, "expected a list of objects, got " + DescribeJson(*children));
    }
    for (size_t i = 0; i < children->size(); ++i) {
      const std::string childAt = JsonPath(here, i);
      // Declared per child, since `data` in ReadChild may refer to it until that child's whole
      // subtree is read.
      json expanded;
      ReadChild(object, ObjectData((*children)[i], childAt, path, expanded), childAt, depth, path);
    }
  }
}

void ObjectReader::ReadChild(GameObject& parent, const json& data, const std::string& at,
                             int parentDepth, const std::string& parentPath) {
  GameObject& child = scene_.CreateObject(ReadName(data, at), &parent);
  ReadObject(child, data, at, parentDepth + 1, parentPath + "/" + child.Name());
}

// Takes a layer by name or by number. A negative result from NameToLayer means the name is
// unknown.
void ObjectReader::ReadLayer(GameObject& object, const json& value, const std::string& at) {
  if (value.is_string()) {
    const int layer = Layers::NameToLayer(value.get_ref<const std::string&>());
    if (layer < 0) context_.Fail(at, "no layer named " + DescribeJson(value));
    object.SetLayer(layer);
    return;
  }
  int layer = 0;
  ReadValue(value, layer, context_, at);
  if (layer < 0 || layer >= Layers::kCount) {
    context_.Fail(at, "a layer number is 0 to " + std::to_string(Layers::kCount - 1) + ", got " +
                          DescribeJson(value));
  }
  object.SetLayer(layer);
}

void ObjectReader::ReadComponent(GameObject& object, const json& data, const std::string& at) {
  if (!data.is_object()) {
    context_.Fail(at, "expected a component {\"type\": ...}, got " + DescribeJson(data));
  }
  auto typeName = data.find("type");
  if (typeName == data.end()) context_.Fail(at, "a component needs a \"type\"");
  if (!typeName->is_string()) {
    context_.Fail(JsonPath(at, "type"), "expected a type name, got " + DescribeJson(*typeName));
  }
  const std::string& name = typeName->get_ref<const std::string&>();
  // A Transform entry is refused because the object's own position, rotation and scale keys
  // already set it.
  if (name == TypeOf<Transform>().name) {
    context_.Fail(JsonPath(at, "type"),
                  "every object has its Transform: set position, rotation and scale on the object");
  }
  const TypeInfo* type = TypeRegistry::Find(name);
  if (type == nullptr) {
    context_.Fail(JsonPath(at, "type"), "unknown component type \"" + name + "\"");
  }
  if (!type->create) {
    context_.Fail(JsonPath(at, "type"), name + " cannot be added from scene data");
  }
  // The component is attached before its fields are read, so a bad field fails with the component
  // already on the object.
  Component& component = type->create(object);
  for (const auto& [key, value] : data.items()) {
    const std::string here = JsonPath(at, key);
    if (key == "type") continue;
    // Handled ahead of the field lookup, so a component type's own field called "enabled" could
    // not be set from here.
    if (key == "enabled") {
      bool enabled = true;
      ReadValue(value, enabled, context_, here);
      component.SetEnabled(enabled);
      continue;
    }
    // The cast gives null both for a name the type lacks and for a field that is not a SceneField,
    // so both get the same error.
    const auto* field = dynamic_cast<const SceneField*>(type->FindField(key));
    if (field == nullptr) context_.Fail(here, name + " has no field \"" + key + "\"");
    field->Read(component, value, context_, here);
  }
  // Required fields are checked by presence in the data alone; whether a given value is acceptable
  // was left to Read above.
  for (const auto& info : type->fields) {
    const auto* field = dynamic_cast<const SceneField*>(info.get());
    if (field != nullptr && field->rule() == FieldRule::Required && !data.contains(field->name())) {
      context_.Fail(at, name + " needs its \"" + field->name() + "\": it does not work without it");
    }
  }
}

}  // namespace engine
