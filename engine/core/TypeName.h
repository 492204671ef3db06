#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A readable class name without namespaces ("game::GameManager" → "GameManager"), for logs and
// as the default registered name of a component type.
std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
  return ReadableTypeName(typeid(T));
}

}  // namespace engine
