#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// A store that forgets everything when it goes away: for tests, and for runs where no file can
// be written. Tests may look at everything stored through Ints() and Floats().
class MemoryPrefs : public PrefsStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) override;
  void SetFloat(const std::string& key, float value) override;
  std::string Name() const override;

  std::optional<int> FindInt(const std::string& key) const;
  std::optional<float> FindFloat(const std::string& key) const;
  void EraseInt(const std::string& key);
  void EraseFloat(const std::string& key);
  bool Empty() const;
  void Clear();

  const std::map<std::string, int>& Ints() const { return ints_; }
  const std::map<std::string, float>& Floats() const { return floats_; }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
};

}  // namespace engine
