/*
 * Maps the key names in scenario scripts to Key values and lists the names accepted. Table()
 * builds the name and key pairs, Keys() keeps one copy of them, and Find and All both walk that
 * copy, so a name that All lists is one that Find accepts.
 */
#include "engine/script/KeyNames.h"

#include <utility>

namespace engine {

namespace {

// The keys that are not in a run of letters, digits or function keys.
constexpr std::pair<const char*, Key> kNamed[] = {
    {"Space", Key::Space},
    {"Return", Key::Return},
    {"Enter", Key::Return},
    {"KeypadEnter", Key::KeypadEnter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Tab", Key::Tab},
    {"LeftArrow", Key::LeftArrow},
    {"RightArrow", Key::RightArrow},
    {"UpArrow", Key::UpArrow},
    {"DownArrow", Key::DownArrow},
    {"Home", Key::Home},
    {"End", Key::End},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"LeftControl", Key::LeftControl},
    {"RightControl", Key::RightControl},
    {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},
};

// Counts on the enum giving consecutive values to A to Z, Alpha0 to Alpha9 and F1 to F12; a key
// inserted inside one of these runs would shift the names after it.
Key Offset(Key first, int steps) {
  return static_cast<Key>(static_cast<int>(first) + steps);
}

std::vector<std::pair<std::string, Key>> Table() {
  std::vector<std::pair<std::string, Key>> table;
  for (int i = 0; i < 26; ++i) table.emplace_back(std::string(1, char('A' + i)), Offset(Key::A, i));
  for (int i = 0; i < 10; ++i)
    table.emplace_back("Alpha" + std::to_string(i), Offset(Key::Alpha0, i));
  for (const auto& [name, key] : kNamed) table.emplace_back(name, key);
  // The names start at 1 while i starts at 0: i = 4 gives "F5" and the key four after F1.
  for (int i = 0; i < 12; ++i) table.emplace_back("F" + std::to_string(i + 1), Offset(Key::F1, i));
  return table;
}

const std::vector<std::pair<std::string, Key>>& Keys() {
  static const std::vector<std::pair<std::string, Key>> keys = Table();
  return keys;
}

}  // namespace

// The match is exact, case included: "A" is found, "a" gives nullopt.
std::optional<Key> KeyNames::Find(std::string_view name) {
  for (const auto& [each, key] : Keys()) {
    if (each == name) return key;
  }
  return std::nullopt;
}

std::vector<std::string> KeyNames::All() {
  std::vector<std::string> names;
  for (const auto& [name, key] : Keys()) names.push_back(name);
  return names;
}

}  // namespace engine
