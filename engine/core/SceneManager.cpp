#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(const Clock& clock, std::vector<std::unique_ptr<EngineSystem>>& systems)
    : clock_(clock), systems_(systems) {}

SceneManager::~SceneManager() {
  UnloadAll();
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
  buildList_ = std::move(names);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  auto found = std::find(buildList_.begin(), buildList_.end(), name);
  return found == buildList_.end() ? -1 : static_cast<int>(found - buildList_.begin());
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

SceneManager::Builder SceneManager::FindBuilder(const std::string& name) const {
  auto found = builders_.find(name);
  if (found != builders_.end()) return found->second;
  return source_ ? source_(name) : Builder{};
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!FindBuilder(name)) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: it is not a scene of this game");
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " cannot be loaded: the build list has " + std::to_string(buildList_.size()) +
               " scenes");
    return false;
  }
  return LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return false;
  std::string name;
  name.swap(pending_);
  return LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
  Builder builder = FindBuilder(name);
  if (!builder) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: it is not a scene of this game");
    return false;
  }
  const std::string quoted = "scene \"" + name + "\"";
  Note(quoted + " loading");
  // Build the new scene next to the old one first, so a scene that fails to build leaves the
  // game where it was.
  auto next = std::make_unique<Scene>(name, BuildIndexOf(name), clock_);
  next->BeginBuilding();
  try {
    builder(*next);
  } catch (const std::exception& error) {
    Log::Error("Scene \"" + name + "\" was refused: " + error.what());
    return false;
  }
  Note(quoted + " built");
  UnloadAll();
  active_ = std::move(next);
  ++loads_;
  active_->FinishBuilding();
  for (const auto& system : systems_) system->SceneLoaded(*active_);
  Note(quoted + " awake");
  return true;
}

void SceneManager::UnloadAll() {
  if (!active_) return;
  for (const auto& system : systems_) system->SceneUnloading(*active_);
  active_.reset();
}

}  // namespace engine
