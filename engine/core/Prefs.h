#pragma once

#include <functional>
#include <string>

namespace engine {

// The running engine's preferences store, as the game uses it: four operations, and a way to
// make several of them one unit that no kill or second copy of the game can split.
class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static void Atomically(const std::function<void()>& change);
};

}  // namespace engine
