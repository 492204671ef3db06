/*
 * Rewrites a prefab instance as plain object data, working on JSON alone and creating no objects.
 * Expand copies the prefab's root, first expanding that root if it is an instance too, then moves
 * the copy's references to its place in the scene and lays the instance's own keys over it.
 * Overrider handles the "override" part, walking down to children and component fields. Instances
 * among the children stay unexpanded in the result.
 */
#include "engine/scene/PrefabInstance.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Prefab.h"

namespace engine {

using nlohmann::json;

namespace {

// Keys whose value replaces the prefab's; "components" and "children" add to it instead.
constexpr const char* kReplacedKeys[] = {"name",     "tag",      "layer", "active",
                                         "position", "rotation", "scale"};

// The key is a string_view, so std::find compares the text of the names and not their pointers.
bool IsReplacedKey(std::string_view key) {
  return std::find(std::begin(kReplacedKeys), std::end(kReplacedKeys), key) !=
         std::end(kReplacedKeys);
}

// `data` must already contain "prefab": indexing a const json with an absent key is not allowed.
// Errors point at that key, and the name is checked before the lookup.
const Prefab& FindPrefab(const json& data, const std::string& at, const LoadContext& context) {
  const json& name = data["prefab"];
  const std::string here = JsonPath(at, "prefab");
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
    context.Fail(here, "a prefab instance names its prefab, got " + DescribeJson(name));
  }
  const Prefab* prefab = Assets::Find<Prefab>(name.get_ref<const std::string&>());
  if (prefab == nullptr) context.Fail(here, "no prefab named " + DescribeJson(name));
  return *prefab;
}

// Every "#Root..." reference of the prefab's data follows the copy to `scenePath`.
void MoveReferences(json& value, const std::string& rootName, const std::string& scenePath) {
  // With root "Checkpoint" and scene path "Levels/Level1/Checkpoint3", "#Checkpoint/Effect" keeps
  // its tail from index 11, "/Effect", and becomes "#Levels/Level1/Checkpoint3/Effect". Matching
  // the root plus a slash leaves "#Checkpoint2/Effect" alone.
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const std::string root = "#" + rootName;
    if (text == root) {
      value = "#" + scenePath;
    } else if (text.rfind(root + "/", 0) == 0) {
      value = "#" + scenePath + text.substr(root.size());
    }
  } else if (value.is_structured()) {
    // Iterating an object visits its values, so keys are never rewritten.
    for (json& item : value) MoveReferences(item, rootName, scenePath);
  }
}

void AppendList(json& target, const char* key, const json& extra, const std::string& at,
                const LoadContext& context) {
  if (!extra.is_array()) {
    context.Fail(at, std::string("expected a list of ") + key + ", got " + DescribeJson(extra));
  }
  // Indexing creates the key as null when the prefab has no such list; it then starts as an empty
  // array.
  json& list = target[key];
  if (list.is_null()) list = json::array();
  for (const json& item : extra) list.push_back(item);
}

// Returns the first child of that name. Only a "name" written in the child's own data counts, so
// an instance that takes its name from its prefab is not found here.
json* FindChild(json& object, std::string_view name) {
  auto children = object.find("children");
  if (children == object.end() || !children->is_array()) return nullptr;
  for (json& child : *children) {
    auto childName = child.find("name");
    if (childName != child.end() && childName->is_string() &&
        childName->get_ref<const std::string&>() == name) {
      return &child;
    }
  }
  return nullptr;
}

// Holds references to the prefab name and the context, so both must outlive it.
class Overrider {
 public:
  Overrider(const std::string& prefabName, const LoadContext& context)
      : prefabName_(prefabName), context_(context) {}

  // Applies one override object to `object`, which stands at `where` inside the prefab.
  void Apply(json& object, const json& overrides, const std::string& at, const std::string& where) {
    if (!overrides.is_object()) {
      context_.Fail(at,
                    "an override is an object of \"Type.field\", object keys and child "
                    "paths, got " +
                        DescribeJson(overrides));
    }
    // The order of the tests decides what a key means: object keys first, then anything with a
    // dot, then a child path. A child called "layer", or one with a dot in its name, therefore
    // cannot be addressed by an override.
    for (const auto& [key, value] : overrides.items()) {
      const std::string here = JsonPath(at, key);
      if (IsReplacedKey(key)) {
        object[key] = value;
      } else if (const size_t dot = key.find('.'); dot != std::string::npos) {
        SetField(object, key.substr(0, dot), key.substr(dot + 1), value, here, where);
      } else {
        json& child = Child(object, key, here, where);
        // `where` grows with each level for use in messages: "Effect" below the root, then
        // "Effect/Spark" for a key "Spark" inside it.
        Apply(child, value, here, where.empty() ? key : where + "/" + key);
      }
    }
  }

 private:
  json& Child(json& object, const std::string& path, const std::string& at,
              const std::string& where) {
    json* current = &object;
    size_t start = 0;
    // For "A/B" the first round takes "A" and sets start to 2, the second takes "B" and sets it to
    // 4, past the size of 3. An empty path or a trailing slash still gives one empty segment to
    // look up.
    while (start <= path.size()) {
      const size_t slash = std::min(path.find('/', start), path.size());
      current = FindChild(*current, std::string_view(path).substr(start, slash - start));
      if (current == nullptr) {
        context_.Fail(at, "the prefab \"" + prefabName_ + "\" has no child \"" +
                              (where.empty() ? path : where + "/" + path) + "\"");
      }
      start = slash + 1;
    }
    return *current;
  }

  void SetField(json& object, const std::string& typeName, const std::string& field,
                const json& value, const std::string& at, const std::string& where) {
    const std::string owner = where.empty() ? "its root" : "\"" + where + "\"";
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) context_.Fail(at, "unknown component type \"" + typeName + "\"");
    // "enabled" is accepted for every component type without asking the type's field list.
    if (field != "enabled" && type->FindField(field) == nullptr) {
      context_.Fail(at, typeName + " has no field \"" + field + "\"");
    }
    auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
      for (json& component : *components) {
        auto typeKey = component.find("type");
        if (typeKey != component.end() && *typeKey == typeName) {
          // Writes the field even if the prefab's data leaves it out, and stops at the first
          // component of the type.
          component[field] = value;
          return;
        }
      }
    }
    context_.Fail(at, "the prefab \"" + prefabName_ + "\" has no " + typeName + " on " + owner);
  }

  const std::string& prefabName_;
  const LoadContext& context_;
};

}  // namespace

bool IsPrefabInstance(const json& data) {
  return data.is_object() && data.contains("prefab");
}

std::string InstanceName(const json& data, const std::string& at, const LoadContext& context) {
  if (auto name = data.find("name"); name != data.end()) {
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
      context.Fail(JsonPath(at, "name"),
                   "a name is a non-empty string, got " + DescribeJson(*name));
    }
    return name->get<std::string>();
  }
  if (!IsPrefabInstance(data)) context.Fail(at, "an object needs a \"name\"");
  // Follows a chain of variants down to the first root that writes a name; `at` stays the place of
  // the outermost instance, where the author can act.
  return InstanceName(FindPrefab(data, at, context).RootObject(), at, context);
}

namespace {

// A prefab's root may itself be an instance of another prefab (a variant); a chain this long is
// a loop.
constexpr int kMaxVariantDepth = 16;

json Expand(const json& data, const std::string& at, const std::string& scenePath,
            const LoadContext& context, int depth) {
  // The instance itself is depth 0, so sixteen variants below it pass and the seventeenth fails.
  if (depth > kMaxVariantDepth) {
    context.Fail(at, "prefab instances nest deeper than " + std::to_string(kMaxVariantDepth) +
                         " variants: does a prefab contain itself?");
  }
  const Prefab& prefab = FindPrefab(data, at, context);
  const std::string prefabName = data["prefab"].get<std::string>();
  json object = prefab.RootObject();
  if (IsPrefabInstance(object)) {
    const std::string variantName = object.value("name", std::string());
    // The inner call has already moved references that start at the inner prefab's root name;
    // those starting at the variant's own name are moved below.
    object = Expand(object, at, scenePath, context, depth + 1);
    if (!variantName.empty()) object["name"] = variantName;
  }
  // Must run before the instance's keys are laid over: "name" may replace the root name being
  // matched here, and references written in the instance, such as "#Levels/Level1/Checkpoint4",
  // are already scene paths and must stay as they are.
  MoveReferences(object, object.value("name", std::string()), scenePath);

  Overrider overrider(prefabName, context);
  // The json type iterates its keys in sorted order, so "children" and "components" are appended
  // before "override" is applied, and an override can reach what the instance itself added.
  for (const auto& [key, value] : data.items()) {
    const std::string here = JsonPath(at, key);
    if (key == "prefab") continue;
    if (IsReplacedKey(key)) {
      object[key] = value;
    } else if (key == "components" || key == "children") {
      AppendList(object, key.c_str(), value, here, context);
    } else if (key == "override") {
      overrider.Apply(object, value, here, "");
    } else {
      context.Fail(here, "unknown key \"" + key +
                             "\" (a prefab instance has prefab, override and the keys of an "
                             "object)");
    }
  }
  return object;
}

}  // namespace

json ExpandPrefabInstance(const json& data, const std::string& at, const std::string& scenePath,
                          const LoadContext& context) {
  return Expand(data, at, scenePath, context, 0);
}

}  // namespace engine
