#pragma once

#include <functional>
#include <string>

namespace engine {

// What the game remembers between runs: 32-bit ints and 32-bit floats by key. Ints and floats
// live side by side, so "Cash" as an int and "Cash" as a float are two different entries. Keys
// are case-sensitive; a key never written reads as the default. Writes take effect at once:
// there is no save step and no flush. Used from the main thread only.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;

  // Runs `change` as one unit: the writes it makes are kept together or not at all, and what it
  // reads stays as read until its writes land, even with another copy of the game writing. A
  // unit inside a unit joins the outer one.
  virtual void Atomically(const std::function<void()>& change) { change(); }

  // False while some write of this run is held in memory because the store refused it.
  virtual bool Saved() const { return true; }

  // Where the values live, for log lines ("preferences file /home/ann/...").
  virtual std::string Name() const = 0;
};

}  // namespace engine
