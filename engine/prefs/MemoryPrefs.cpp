/*
 * Keeps ints and floats in two separate maps; the getters build on the Find methods, which tell a
 * missing key from a stored value.
 */
#include "engine/prefs/MemoryPrefs.h"

namespace engine {

int MemoryPrefs::GetInt(const std::string& key, int defaultValue) {
  // A stored 0 comes back as 0 even when defaultValue is 5.
  return FindInt(key).value_or(defaultValue);
}

void MemoryPrefs::SetInt(const std::string& key, int value) {
  ints_[key] = value;
}

float MemoryPrefs::GetFloat(const std::string& key, float defaultValue) {
  return FindFloat(key).value_or(defaultValue);
}

void MemoryPrefs::SetFloat(const std::string& key, float value) {
  floats_[key] = value;
}

std::string MemoryPrefs::Name() const {
  return "in-memory preferences";
}

std::optional<int> MemoryPrefs::FindInt(const std::string& key) const {
  auto found = ints_.find(key);
  if (found == ints_.end()) return std::nullopt;
  return found->second;
}

std::optional<float> MemoryPrefs::FindFloat(const std::string& key) const {
  auto found = floats_.find(key);
  if (found == floats_.end()) return std::nullopt;
  return found->second;
}

void MemoryPrefs::EraseInt(const std::string& key) {
  // An absent key is no error, and a float under the same key stays.
  ints_.erase(key);
}

void MemoryPrefs::EraseFloat(const std::string& key) {
  floats_.erase(key);
}

bool MemoryPrefs::Empty() const {
  // SqlitePrefs::Saved() relies on both maps being checked: a single float left waiting means
  // unsaved.
  return ints_.empty() && floats_.empty();
}

void MemoryPrefs::Clear() {
  ints_.clear();
  floats_.clear();
}

}  // namespace engine
