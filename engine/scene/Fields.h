#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/EventBinding.h"
#include "engine/scene/List.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Prefab.h"

// Component fields that scene files set by name. In a component's Reflect:
//
//   static void Reflect(engine::TypeBuilder<GameManager>& b) {
//     engine::Field(b, "LevelReward", &GameManager::LevelReward);
//     engine::Field(b, "Levels", &GameManager::Levels);            // List<Ref<GameObject>>
//     engine::Field(b, "mode", &GameManager::mode, engine::EnumNames<Mode>{{"Off", Mode::Off}});
//     b.Op("Next", &GameManager::Next);
//   }
//
// Scene data writes plain values as JSON (true, 3, 0.5, "text", [x, y, z], "#RRGGBB" or
// [r, g, b, a]), enums by name, lists as arrays, and references as "#Path/In/Scene" (an object,
// or the component of the field's type on it), "prefab:Name" or "asset:Name"; null leaves a
// reference empty. Event fields hold calls: [{"target": "#Path", "component": "Type",
// "op": "Operation", "arg": 3}].
//
// Fields read back in the same form (Write), so debug tools and scenario scripts can compare
// what a component holds now with what a level author would have written. Colours read back as
// [r, g, b, a] and rotations as Euler angles in [0, 360); a dead reference reads as null.

namespace engine {

// A component field that scene data can set.
// What a field's value must be beyond its kind, checked as scene data sets it.
enum class FieldRule {
  None,
  Positive,   // a number more than 0, such as a radius or a mass
  Required,   // a reference the component cannot work without: never null, never left out
  SceneName,  // the name of a scene in the build list
};

class SceneField : public FieldInfo {
 public:
  explicit SceneField(std::string name, FieldRule rule = FieldRule::None)
      : FieldInfo(std::move(name)), rule_(rule) {}
  FieldRule rule() const { return rule_; }
  // Sets the field of `component` from `value`; problems are reported at `at`. References
  // are resolved in the context's second pass.
  virtual void Read(Component& component, const nlohmann::json& value, LoadContext& context,
                    const std::string& at) const = 0;
  // What the field holds, in words ("an int", "a list of references to a GameObject").
  virtual std::string Kind() const = 0;
  // What the field of `component` holds now, as scene data would write it; nothing for a field
  // that cannot be read back.
  virtual std::optional<nlohmann::json> Write(const Component& component) const {
    (void)component;
    return std::nullopt;
  }

 private:
  FieldRule rule_;
};

template <class E>
using EnumNames = std::vector<std::pair<std::string, E>>;

// "a string", "3.5", "a list": how a faulty value is described in an error.
std::string DescribeJson(const nlohmann::json& value);

template <class V>
inline constexpr bool kAlwaysFalse = false;

// How one kind of value is read from scene data. Specialised below for every kind a field
// may hold.
template <class V>
struct Codec {
  static_assert(kAlwaysFalse<V>, "scene files cannot set a field of this type");
};

// Plain values, read by the overloads in FieldCodecs.cpp.
void ReadValue(const nlohmann::json& value, bool& out, LoadContext& context, const std::string& at);
void ReadValue(const nlohmann::json& value, int& out, LoadContext& context, const std::string& at);
void ReadValue(const nlohmann::json& value, float& out, LoadContext& context,
               const std::string& at);
void ReadValue(const nlohmann::json& value, double& out, LoadContext& context,
               const std::string& at);
void ReadValue(const nlohmann::json& value, std::string& out, LoadContext& context,
               const std::string& at);
void ReadValue(const nlohmann::json& value, Vec2& out, LoadContext& context, const std::string& at);
void ReadValue(const nlohmann::json& value, Vec3& out, LoadContext& context, const std::string& at);
void ReadValue(const nlohmann::json& value, Quat& out, LoadContext& context, const std::string& at);
void ReadValue(const nlohmann::json& value, Color& out, LoadContext& context,
               const std::string& at);
nlohmann::json WriteValue(bool value);
nlohmann::json WriteValue(int value);
nlohmann::json WriteValue(float value);
nlohmann::json WriteValue(double value);
nlohmann::json WriteValue(const std::string& value);
nlohmann::json WriteValue(Vec2 value);
nlohmann::json WriteValue(Vec3 value);
nlohmann::json WriteValue(const Quat& value);
nlohmann::json WriteValue(const Color& value);
std::string KindName(const bool*);
std::string KindName(const int*);
std::string KindName(const float*);
std::string KindName(const double*);
std::string KindName(const std::string*);
std::string KindName(const Vec2*);
std::string KindName(const Vec3*);
std::string KindName(const Quat*);
std::string KindName(const Color*);

template <class V>
concept PlainValue = requires(const nlohmann::json& json, V& out, LoadContext& context) {
  ReadValue(json, out, context, std::string());
  KindName(static_cast<const V*>(nullptr));
};

template <PlainValue V>
struct Codec<V> {
  std::string Kind() const { return KindName(static_cast<const V*>(nullptr)); }
  void Read(const nlohmann::json& value, V& out, LoadContext& context,
            const std::string& at) const {
    ReadValue(value, out, context, at);
  }
  nlohmann::json Write(const V& value) const { return WriteValue(value); }
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
  explicit Codec(EnumNames<E> table) : names(std::move(table)) {}

  std::string Kind() const {
    std::string kind = "one of";
    for (size_t i = 0; i < names.size(); ++i) kind += (i == 0 ? " " : ", ") + names[i].first;
    return kind;
  }
  void Read(const nlohmann::json& value, E& out, LoadContext& context,
            const std::string& at) const {
    if (value.is_string()) {
      for (const auto& [name, item] : names) {
        if (name == value.get_ref<const std::string&>()) {
          out = item;
          return;
        }
      }
    }
    context.Fail(at, "expected " + Kind() + ", got " + DescribeJson(value));
  }
  // A value missing from the table (a cast in code) reads back as its number.
  nlohmann::json Write(E value) const {
    for (const auto& [name, item] : names) {
      if (item == value) return name;
    }
    return static_cast<long long>(value);
  }

  EnumNames<E> names;
};

// What kind of thing a reference names in scene data.
enum class ReferenceKind { Object, Prefab, Asset };

// Reads a reference string; checks its marker ("#", "prefab:", "asset:") is the one the
// field's type wants. Returns the name after the marker, or nothing for null.
std::optional<std::string> ReadReference(const nlohmann::json& value, ReferenceKind wanted,
                                         const std::string& typeName, LoadContext& context,
                                         const std::string& at);

template <class T>
constexpr ReferenceKind ReferenceKindOf() {
  if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) {
    return ReferenceKind::Object;
  } else if constexpr (std::is_same_v<T, Prefab>) {
    return ReferenceKind::Prefab;
  } else {
    return ReferenceKind::Asset;
  }
}

// The object at `path` in the file being read, or the component of type T on it.
template <class T>
T& ResolveInFile(LoadContext& context, const std::string& at, const std::string& path) {
  GameObject& object = context.ResolveObject(at, path);
  if constexpr (std::is_same_v<T, GameObject>) {
    return object;
  } else {
    T* component = object.GetComponent<T>();
    if (component == nullptr) context.Fail(at, "object \"" + path + "\" has no " + TypeNameOf<T>());
    return *component;
  }
}

template <class T>
struct Codec<Ref<T>> {
  static_assert(std::is_base_of_v<Object, T>, "references point at engine objects");
  static constexpr ReferenceKind kKind = ReferenceKindOf<T>();

  std::string Kind() const { return "a reference to a " + TypeNameOf<T>(); }
  void Read(const nlohmann::json& value, Ref<T>& out, LoadContext& context,
            const std::string& at) const {
    std::optional<std::string> name = ReadReference(value, kKind, TypeNameOf<T>(), context, at);
    if (!name) {
      out.Reset();
      return;
    }
    if constexpr (kKind == ReferenceKind::Object) {
      // The object may come later in the file: resolve once every object exists.
      context.Defer([&out, &context, at, path = *name] {
        out = Ref<T>(ResolveInFile<T>(context, at, path));
      });
    } else {
      T* asset = Assets::Find<T>(*name);
      if (asset == nullptr) context.Fail(at, "no " + TypeNameOf<T>() + " named \"" + *name + "\"");
      out = Ref<T>(asset);
    }
  }
  nlohmann::json Write(const Ref<T>& value) const {
    const T* target = value.TryGet();
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return "#" + target->Path();
    } else if constexpr (kKind == ReferenceKind::Object) {
      return "#" + target->gameObject().Path();
    } else if constexpr (kKind == ReferenceKind::Prefab) {
      return "prefab:" + target->Name();
    } else {
      return "asset:" + target->Name();
    }
  }
};

// One call of an event as scene data describes it, checked against the type registry.
struct BoundCall {
  std::string at;
  std::string targetPath;
  const TypeInfo* type = nullptr;
  const Operation* operation = nullptr;
  Argument bound;
};
BoundCall ReadBoundCall(const nlohmann::json& value, ArgumentKind eventValue, LoadContext& context,
                        const std::string& at);
// The component a call targets, found in the second pass.
Component& ResolveCallTarget(const BoundCall& call, LoadContext& context);
// A call as scene data writes it; a call whose target is gone reads with a null target.
nlohmann::json WriteCall(const PersistentCall& call);

template <class... Args>
struct Codec<Event<Args...>> {
  std::string Kind() const { return "a list of calls"; }
  void Read(const nlohmann::json& value, Event<Args...>& out, LoadContext& context,
            const std::string& at) const {
    if (!value.is_array()) context.Fail(at, "expected a list of calls, got " + DescribeJson(value));
    for (size_t i = 0; i < value.size(); ++i) {
      BoundCall call =
          ReadBoundCall(value[i], Event<Args...>::kValueKind, context, JsonPath(at, i));
      context.Defer([&out, &context, call] {
        out.AddPersistentCall(ResolveCallTarget(call, context), call.operation, call.bound);
      });
    }
  }
  // The calls set up in scene data; listeners added from code have no scene form.
  nlohmann::json Write(const Event<Args...>& value) const {
    nlohmann::json calls = nlohmann::json::array();
    for (const PersistentCall& call : value.PersistentCalls()) calls.push_back(WriteCall(call));
    return calls;
  }
};

// Lists: a JSON array, each item read with the item's codec.
template <class Container, class T>
struct SequenceCodec {
  SequenceCodec() = default;
  template <class First, class... Rest>
  explicit SequenceCodec(First&& first, Rest&&... rest)
      : item(std::forward<First>(first), std::forward<Rest>(rest)...) {}

  std::string Kind() const { return "a list of " + ItemKind(); }
  void Read(const nlohmann::json& value, Container& out, LoadContext& context,
            const std::string& at) const {
    if (!value.is_array()) context.Fail(at, "expected " + Kind() + ", got " + DescribeJson(value));
    out.clear();
    // Sized once: deferred references keep the addresses of the items.
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool flag = false;
        item.Read(value[i], flag, context, JsonPath(at, i));
        out[i] = flag;
      } else {
        item.Read(value[i], out[i], context, JsonPath(at, i));
      }
    }
  }
  nlohmann::json Write(const Container& value) const {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& each : value) {
      if constexpr (std::is_same_v<T, bool>) {
        items.push_back(item.Write(static_cast<bool>(each)));
      } else {
        items.push_back(item.Write(each));
      }
    }
    return items;
  }

  Codec<T> item;

 private:
  std::string ItemKind() const {
    std::string kind = item.Kind();
    // "a list of an int" reads badly: drop the article.
    if (kind.rfind("a ", 0) == 0) return kind.substr(2);
    if (kind.rfind("an ", 0) == 0) return kind.substr(3);
    return kind;
  }
};

template <class T>
struct Codec<List<T>> : SequenceCodec<List<T>, T> {
  using SequenceCodec<List<T>, T>::SequenceCodec;
};
template <class T>
struct Codec<std::vector<T>> : SequenceCodec<std::vector<T>, T> {
  using SequenceCodec<std::vector<T>, T>::SequenceCodec;
};

template <class M>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<List<T>> = true;

template <class M>
inline constexpr bool kIsReference = false;
template <class T>
inline constexpr bool kIsReference<Ref<T>> = true;

// A field that is a data member of the component type T (or of one of its bases).
template <class T, class Owner, class M>
class MemberField final : public SceneField {
 public:
  MemberField(std::string name, M Owner::*member, Codec<M> codec, FieldRule rule = FieldRule::None)
      : SceneField(std::move(name), rule), member_(member), codec_(std::move(codec)) {}

  void Read(Component& component, const nlohmann::json& value, LoadContext& context,
            const std::string& at) const override {
    M& target = static_cast<T&>(component).*member_;
    codec_.Read(value, target, context, at);
    if constexpr (kIsList<M>) target.SetName(name());
    if constexpr (std::is_arithmetic_v<M>) {
      if (rule() == FieldRule::Positive && !(target > M{})) {
        context.Fail(at, name() + " needs to be more than 0, got " + value.dump());
      }
    }
    if constexpr (kIsReference<M>) {
      if (rule() == FieldRule::Required && value.is_null()) {
        context.Fail(at, name() + " cannot be left empty: the " + TypeNameOf<T>() +
                             " does not work without it");
      }
    }
    if constexpr (std::is_same_v<M, std::string>) {
      if (rule() == FieldRule::SceneName && !context.KnowsScene(target)) {
        context.Fail(at, "no scene \"" + target + "\" in the build list");
      }
    }
  }
  std::string Kind() const override { return codec_.Kind(); }
  std::optional<nlohmann::json> Write(const Component& component) const override {
    return codec_.Write(static_cast<const T&>(component).*member_);
  }

 private:
  M Owner::*member_;
  Codec<M> codec_;
};

// Describes a field scene files set by `name`.
template <class T, class Owner, class M>
TypeBuilder<T>& Field(TypeBuilder<T>& builder, std::string name, M Owner::*member) {
  static_assert(std::is_base_of_v<Owner, T>, "the field belongs to another type");
  static_assert(std::is_default_constructible_v<Codec<M>>,
                "an enum field needs its names: Field(b, name, &T::member, EnumNames<E>{...})");
  return builder.AddField(
      std::make_shared<MemberField<T, Owner, M>>(std::move(name), member, Codec<M>{}));
}

// A field with a rule on its value (see FieldRule): a scene that breaks it is refused with the
// field's path, before the game trips over it.
template <class T, class Owner, class M>
TypeBuilder<T>& RuledField(TypeBuilder<T>& builder, std::string name, M Owner::*member,
                           FieldRule rule) {
  static_assert(std::is_base_of_v<Owner, T>, "the field belongs to another type");
  return builder.AddField(
      std::make_shared<MemberField<T, Owner, M>>(std::move(name), member, Codec<M>{}, rule));
}

// A number field that must be more than 0, such as a radius or a mass.
template <class T, class Owner, class M>
TypeBuilder<T>& PositiveField(TypeBuilder<T>& builder, std::string name, M Owner::*member) {
  static_assert(std::is_arithmetic_v<M>, "only a number can be more than 0");
  return RuledField(builder, std::move(name), member, FieldRule::Positive);
}

// A reference the component cannot work without.
template <class T, class Owner, class M>
TypeBuilder<T>& RequiredField(TypeBuilder<T>& builder, std::string name, M Owner::*member) {
  static_assert(kIsReference<M>, "only a reference can be required");
  return RuledField(builder, std::move(name), member, FieldRule::Required);
}

// A scene's name, which must be in the build list when the loader knows it.
template <class T, class Owner, class M>
TypeBuilder<T>& SceneNameField(TypeBuilder<T>& builder, std::string name, M Owner::*member) {
  static_assert(std::is_same_v<M, std::string>, "a scene name is a string");
  return RuledField(builder, std::move(name), member, FieldRule::SceneName);
}

// An enum field (or a list of one), written in scene files by the names in the table.
template <class T, class Owner, class M, class E>
TypeBuilder<T>& Field(TypeBuilder<T>& builder, std::string name, M Owner::*member,
                      EnumNames<E> names) {
  static_assert(std::is_base_of_v<Owner, T>, "the field belongs to another type");
  return builder.AddField(std::make_shared<MemberField<T, Owner, M>>(std::move(name), member,
                                                                     Codec<M>(std::move(names))));
}

}  // namespace engine
