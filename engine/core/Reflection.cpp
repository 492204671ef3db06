/*
 * Looks up component types by name, and operations and fields within a type. The registry stores
 * pointers to descriptions it does not own, so each must outlive it, as the statics inside TypeOf
 * do.
 */
#include "engine/core/Reflection.h"

#include <map>
#include <stdexcept>

namespace engine {

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "none";
    case ArgumentKind::Int:
      return "int";
    case ArgumentKind::Float:
      return "float";
    case ArgumentKind::String:
      return "string";
    case ArgumentKind::Bool:
      return "bool";
  }
  return "?";
}

ArgumentKind KindOf(const Argument& argument) {
  // Works because ArgumentKind lists its values in the order of the variant's alternatives: a
  // float has index 2, which is Float. Change both together.
  return static_cast<ArgumentKind>(argument.index());
}

const Operation* TypeInfo::FindOperation(std::string_view operationName) const {
  // The first match wins, so with equal names the one registered earlier in Reflect is found.
  for (const Operation& op : operations) {
    if (op.name == operationName) return &op;
  }
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& field : fields) {
    if (field->name() == fieldName) return field.get();
  }
  return nullptr;
}

namespace {

std::map<std::string, const TypeInfo*, std::less<>>& Table() {
  static std::map<std::string, const TypeInfo*, std::less<>> table;
  return table;
}

}  // namespace

void TypeRegistry::Add(const TypeInfo& info) {
  // emplace leaves an existing entry alone, so comparing addresses tells a repeat from a clash.
  auto [it, inserted] = Table().emplace(info.name, &info);
  if (!inserted && it->second != &info) {
    throw std::logic_error("two component types are registered as \"" + info.name + "\"");
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto found = Table().find(name);
  return found == Table().end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  // The map makes this name order, not registration order.
  for (const auto& [name, info] : Table()) all.push_back(info);
  return all;
}

}  // namespace engine
