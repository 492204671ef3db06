/*
 * Forwards each call to the preferences store of the current engine. The engine is looked up every
 * time and no state is held here, so a change of engine takes effect at the next call.
 */
#include "engine/core/Prefs.h"

#include "engine/core/Engine.h"

namespace engine {

int Prefs::GetInt(const std::string& key, int defaultValue) {
  return Engine::Current().Prefs().GetInt(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) {
  Engine::Current().Prefs().SetInt(key, value);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Engine::Current().Prefs().GetFloat(key, defaultValue);
}
void Prefs::SetFloat(const std::string& key, float value) {
  Engine::Current().Prefs().SetFloat(key, value);
}
void Prefs::Atomically(const std::function<void()>& change) {
  Engine::Current().Prefs().Atomically(change);
}

}  // namespace engine
