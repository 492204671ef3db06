#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// The process-wide registry of shared assets (materials, textures, meshes, audio clips,
// prefabs), by type and name. Every scene that names an asset gets the same object, so a change
// made in one scene (the garage repainting a car) shows in every other until the game ends.
class Assets {
 public:
  template <class T>
  static void Add(const std::string& name, std::shared_ptr<T> asset) {
    asset->SetName(name);
    Table()[Key{std::type_index(typeid(T)), name}] = std::move(asset);
  }
  template <class T>
  static T* Find(std::string_view name) {
    auto found = Table().find(Key{std::type_index(typeid(T)), std::string(name)});
    return found == Table().end() ? nullptr : static_cast<T*>(found->second.get());
  }
  template <class T>
  static Ref<T> FindRef(std::string_view name) {
    return Ref<T>(Find<T>(name));
  }
  template <class T>
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [key, asset] : Table()) {
      if (key.type == std::type_index(typeid(T))) names.push_back(key.name);
    }
    return names;
  }
  // Forgets every asset (tests that want a clean slate; never the game itself).
  static void Clear() {
    Table().clear();
    ++GenerationCounter();
  }
  // Changes with every Clear, so loaders that fill the registry once know to fill it again.
  static uint64_t Generation() { return GenerationCounter(); }

 private:
  struct Key {
    std::type_index type;
    std::string name;
    bool operator<(const Key& other) const {
      return type != other.type ? type < other.type : name < other.name;
    }
  };
  static uint64_t& GenerationCounter() {
    static uint64_t generation = 0;
    return generation;
  }
  static std::map<Key, std::shared_ptr<Object>>& Table() {
    static std::map<Key, std::shared_ptr<Object>> table;
    return table;
  }
};

}  // namespace engine
