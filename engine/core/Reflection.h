#pragma once

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/TypeName.h"

namespace engine {

class Component;
class GameObject;

// A field of a component that scene data can set by name. The scene layer derives the real
// descriptions (how a value is read from a scene file and stored in the member).
class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : name_(std::move(name)) {}
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Defined with GameObject; declared here so a type description can make its component.
template <class T>
T& AddComponentOf(GameObject& object);

// The one argument an operation can take when it is called by name (buttons, delayed calls,
// scripts): nothing, or one int, float, string or bool.
using Argument = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgumentKind { None, Int, Float, String, Bool };

const char* ArgumentKindName(ArgumentKind kind);
ArgumentKind KindOf(const Argument& argument);

struct Operation {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::function<void(Component&, const Argument&)> call;
  // The member function itself (a `void (T::*)()` for an operation without argument), so code
  // can name an operation by its member and never by a string that could be misspelt.
  std::any method;
};

// Everything the engine knows about one component type: its name, how to make one, its fields
// and its operations. Built once per type from the type's static Reflect function.
struct TypeInfo {
  std::string name;
  std::function<Component&(GameObject&)> create;
  std::vector<Operation> operations;
  std::vector<std::shared_ptr<FieldInfo>> fields;

  const Operation* FindOperation(std::string_view operationName) const;
  const FieldInfo* FindField(std::string_view fieldName) const;
};

// Handed to T::Reflect to describe the type.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  TypeBuilder& Name(std::string name) {
    info_.name = std::move(name);
    return *this;
  }

  // Operations of a base class, so a derived type answers to them too.
  template <class Base>
  TypeBuilder& Inherit();

  TypeBuilder& Op(std::string name, void (T::*method)()) {
    Add(std::move(name), ArgumentKind::None,
        [method](Component& c, const Argument&) { (static_cast<T&>(c).*method)(); });
    info_.operations.back().method = method;
    return *this;
  }
  TypeBuilder& Op(std::string name, void (T::*method)(int)) {
    return Add(std::move(name), ArgumentKind::Int, [method](Component& c, const Argument& a) {
      (static_cast<T&>(c).*method)(std::get<int>(a));
    });
  }
  TypeBuilder& Op(std::string name, void (T::*method)(float)) {
    return Add(std::move(name), ArgumentKind::Float, [method](Component& c, const Argument& a) {
      (static_cast<T&>(c).*method)(std::get<float>(a));
    });
  }
  TypeBuilder& Op(std::string name, void (T::*method)(const std::string&)) {
    return Add(std::move(name), ArgumentKind::String, [method](Component& c, const Argument& a) {
      (static_cast<T&>(c).*method)(std::get<std::string>(a));
    });
  }
  TypeBuilder& Op(std::string name, void (T::*method)(bool)) {
    return Add(std::move(name), ArgumentKind::Bool, [method](Component& c, const Argument& a) {
      (static_cast<T&>(c).*method)(std::get<bool>(a));
    });
  }

  // Adds a field description made by the scene layer.
  TypeBuilder& AddField(std::shared_ptr<FieldInfo> field) {
    info_.fields.push_back(std::move(field));
    return *this;
  }

  TypeInfo& Info() { return info_; }

 private:
  TypeBuilder& Add(std::string name, ArgumentKind kind,
                   std::function<void(Component&, const Argument&)> call) {
    info_.operations.push_back(Operation{std::move(name), kind, std::move(call), {}});
    return *this;
  }

  TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
  T::Reflect(builder);
};

// The type description of T, built on first use.
template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo built;
    built.name = TypeNameOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      built.create = [](GameObject& object) -> Component& {
        return static_cast<Component&>(AddComponentOf<T>(object));
      };
    }
    if constexpr (Reflectable<T>) {
      TypeBuilder<T> builder(built);
      T::Reflect(builder);
    }
    return built;
  }();
  return info;
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
  for (const Operation& op : TypeOf<Base>().operations) info_.operations.push_back(op);
  for (const auto& field : TypeOf<Base>().fields) info_.fields.push_back(field);
  return *this;
}

// The registered name of T's operation `method` (registered by T or a base it inherits).
// Throws std::logic_error for a member that was never registered as an operation.
template <class T, class Owner>
const std::string& OperationName(void (Owner::*method)()) {
  static_assert(std::is_base_of_v<Owner, T>);
  for (const Operation& operation : TypeOf<T>().operations) {
    const auto* registered = std::any_cast<void (Owner::*)()>(&operation.method);
    if (registered != nullptr && *registered == method) return operation.name;
  }
  throw std::logic_error(TypeOf<T>().name + " has no operation registered for that member");
}

// The process-wide table of component types that scene data may name.
class TypeRegistry {
 public:
  // Registers a type under its name; registering the same type twice is harmless, two types
  // under one name is a programming error and throws.
  static void Add(const TypeInfo& info);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

}  // namespace engine
