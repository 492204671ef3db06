#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"

namespace engine {

// Process-wide statics of the game that tools may read and set by name ("MainMenu.LevelNo"),
// as scenario scripts do. The game registers each one once at start-up:
//
//   engine::Statics::Add("MainMenu.LevelNo", &game::MainMenuSelections::LevelNo);
//
// Values travel as scene data writes them (3, 0.5, true, "text"), through the same codecs, so a
// value of the wrong kind is refused with the same words a scene file would get.
class Statics {
 public:
  struct Entry {
    std::string name;
    std::string kind;  // "an int", as errors describe it
    std::function<nlohmann::json()> read;
    // Throws SceneError when the value is of the wrong kind; the static keeps its value then.
    std::function<void(const nlohmann::json&)> write;
  };

  // An int, float, bool or string static. Registering the same variable again is harmless;
  // another variable under a taken name is a programming error and throws std::logic_error.
  template <class V>
  static void Add(std::string name, V* variable) {
    const std::string at = name;
    Insert(Entry{std::move(name), Codec<V>{}.Kind(),
                 [variable] { return Codec<V>{}.Write(*variable); },
                 [variable, at](const nlohmann::json& value) {
                   LoadContext context(at);
                   V read{};
                   Codec<V>{}.Read(value, read, context, "");
                   *variable = read;
                 }},
           variable);
  }

  static const Entry* Find(std::string_view name);
  // Sorted.
  static std::vector<std::string> Names();

 private:
  static void Insert(Entry entry, const void* variable);
};

}  // namespace engine
