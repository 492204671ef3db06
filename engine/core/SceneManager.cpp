/*
 * Turns scene names into builders and swaps the active scene for a newly built one. LoadScene only
 * records a request; ApplyPendingLoad takes it at the start of a frame and LoadNow does the work.
 * Prepare fills a single slot with a sleeping scene, which LoadNow uses if the name matches. The
 * old scene is unloaded only once the new one is built.
 */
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
  // In a list of three names the last gives 2; a repeated name gives its first position.
  return found == buildList_.end() ? -1 : static_cast<int>(found - buildList_.begin());
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
  // What was built ahead by the builder being replaced is not this scene any more.
  DropPrepared(name);
  builders_[std::move(name)] = std::move(builder);
}

SceneManager::Builder SceneManager::FindBuilder(const std::string& name) const {
  auto found = builders_.find(name);
  // A builder registered in code takes precedence over one the source would find.
  if (found != builders_.end()) return found->second;
  return source_ ? source_(name) : Builder{};
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!FindBuilder(name)) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: it is not a scene of this game");
    return false;
  }
  // Overwrites an earlier request; a refused name returns above and leaves that request in place.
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
  // Emptied before loading, so a LoadScene called while the new scene wakes is kept for the next
  // frame.
  name.swap(pending_);
  return LoadNow(name);
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, const Builder& builder) const {
  auto scene = std::make_unique<Scene>(name, BuildIndexOf(name), clock_);
  // Must precede the builder, so the roots it creates wait instead of waking beside the active
  // scene.
  scene->BeginBuilding();
  builder(*scene);
  return scene;
}

bool SceneManager::Prepare(const std::string& name) {
  if (IsPrepared(name)) return true;
  // At most one scene is kept ahead, and the old one is freed before the next is built.
  prepared_.reset();
  Builder builder = FindBuilder(name);
  if (!builder) return false;
  try {
    prepared_ = Build(name, builder);
  } catch (const std::exception&) {
    return false;
  }
  preparedName_ = name;
  Note("scene \"" + name + "\" built ahead");
  return true;
}

bool SceneManager::LoadNow(const std::string& name) {
  Builder builder = FindBuilder(name);
  if (!builder) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: it is not a scene of this game");
    return false;
  }
  const std::string quoted = "scene \"" + name + "\"";
  Note(quoted + " loading");
  std::unique_ptr<Scene> next = IsPrepared(name) ? std::move(prepared_) : nullptr;
  // Drops a scene prepared under another name, even if the load below then fails.
  prepared_.reset();
  if (!next) {
    // Build the new scene next to the old one first, so a scene that fails to build leaves
    // the game where it was.
    try {
      next = Build(name, builder);
    } catch (const std::exception& error) {
      Log::Error("Scene \"" + name + "\" was refused: " + error.what());
      return false;
    }
    Note(quoted + " built");
  }
  UnloadAll();
  // Made active before FinishBuilding, so an Awake that asks for the active scene gets this one.
  active_ = std::move(next);
  ++loads_;
  active_->FinishBuilding();
  for (const auto& system : systems_) system->SceneLoaded(*active_);
  Note(quoted + " awake");
  return true;
}

void SceneManager::UnloadAll() {
  if (!active_) return;
  // Systems are told while the scene's objects still exist; the reset below destroys them.
  for (const auto& system : systems_) system->SceneUnloading(*active_);
  active_.reset();
}

}  // namespace engine
