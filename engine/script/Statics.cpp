/*
 * Keeps the registered statics in one table sorted by name, which Insert fills and Find and Names
 * read.
 */
#include "engine/script/Statics.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

struct Registered {
  Statics::Entry entry;
  const void* variable = nullptr;
};

// Created on the first call, so an Insert that runs while globals are still being set up finds it
// ready. std::less<> lets Find look up a string_view without building a string.
std::map<std::string, Registered, std::less<>>& Table() {
  static std::map<std::string, Registered, std::less<>> table;
  return table;
}

}  // namespace

void Statics::Insert(Entry entry, const void* variable) {
  auto found = Table().find(entry.name);
  if (found != Table().end()) {
    // The address tells a repeat from a clash: the same variable again is ignored and the first
    // entry stays.
    if (found->second.variable == variable) return;
    throw std::logic_error("two statics are registered as \"" + entry.name + "\"");
  }
  // Copied first because the next line moves `entry` away, and the order in which arguments are
  // evaluated is not fixed.
  std::string name = entry.name;
  Table().emplace(std::move(name), Registered{std::move(entry), variable});
}

const Statics::Entry* Statics::Find(std::string_view name) {
  auto found = Table().find(name);
  return found == Table().end() ? nullptr : &found->second.entry;
}

std::vector<std::string> Statics::Names() {
  std::vector<std::string> names;
  for (const auto& [name, registered] : Table()) names.push_back(name);
  return names;
}

}  // namespace engine
