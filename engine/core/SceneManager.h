#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

namespace engine {

class EngineSystem;

// Knows the scenes of the game (the build list) and how to build each, and carries out scene
// loads at the start of the next frame. Loading replaces the active scene entirely: its objects
// are destroyed, so Refs to them read dead; process-wide statics are untouched.
class SceneManager {
 public:
  // Builds a scene's objects into the given scene (as detached roots, then attached). Throws
  // std::exception with a clear message if the scene cannot be built.
  using Builder = std::function<void(Scene&)>;
  // Finds a builder for scenes not registered in code (for example scene files); returns an
  // empty function for an unknown name.
  using Source = std::function<Builder(const std::string& name)>;

  SceneManager(const Clock& clock, std::vector<std::unique_ptr<EngineSystem>>& systems);
  ~SceneManager();

  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& BuildList() const { return buildList_; }
  // -1 when the scene is not in the build list.
  int BuildIndexOf(std::string_view name) const;

  void RegisterBuilder(std::string name, Builder builder);
  void SetSource(Source source) { source_ = std::move(source); }
  // A scene of this game: registered in code or found by the source. Whether it builds is
  // known only when it is loaded.
  bool HasScene(const std::string& name) const { return static_cast<bool>(FindBuilder(name)); }

  // Requests a load; it happens at the start of the next frame. An unknown scene is logged
  // and the current one stays. The last request of a frame wins.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  bool HasPendingLoad() const { return !pending_.empty(); }
  const std::string& PendingScene() const { return pending_; }

  // Builds the scene now, ahead of its load, into a scene that stays asleep: nothing in it gets
  // Awake, OnEnable or a frame, and the active scene is untouched. The next load of that name
  // takes it as built, so the load only tears the old scene down and wakes this one. It is kept
  // for the next load alone: a load of another scene drops it. A scene that cannot be built is
  // not kept and nothing is said: its load builds it again and refuses it then, with the error.
  // Returns whether the scene is ready.
  bool Prepare(const std::string& name);
  bool IsPrepared(const std::string& name) const { return prepared_ && preparedName_ == name; }
  // Lets go of the scene built ahead under that name, if any: its load will not come.
  void DropPrepared(const std::string& name) {
    if (IsPrepared(name)) prepared_.reset();
  }

  // The frame's first phase. Returns true if a scene was loaded.
  bool ApplyPendingLoad();
  // Loads at once, outside the frame (start-up, tests). Returns false (logged) on failure.
  bool LoadNow(const std::string& name);

  // Hears each step of a scene load as it happens ("scene \"MainMenu\" built"): a developer's
  // timeline of the start. Empty: nobody listens.
  using Timeline = std::function<void(std::string_view step)>;
  void SetTimeline(Timeline timeline) { timeline_ = std::move(timeline); }
  void Note(std::string_view step) const {
    if (timeline_) timeline_(step);
  }

  // Scenes loaded so far: a frame that sees it change runs a new scene's start phase.
  uint64_t LoadCount() const { return loads_; }

  Scene* ActiveScene() const { return active_.get(); }
  // Destroys the active scene (engine shutdown).
  void UnloadAll();

 private:
  Builder FindBuilder(const std::string& name) const;
  // A new scene of that name built by `builder`, its roots waiting; throws what the builder does.
  std::unique_ptr<Scene> Build(const std::string& name, const Builder& builder) const;

  const Clock& clock_;
  std::vector<std::unique_ptr<EngineSystem>>& systems_;
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, Builder> builders_;
  Source source_;
  Timeline timeline_;
  uint64_t loads_ = 0;
  std::string pending_;
  std::unique_ptr<Scene> active_;
  // Built ahead by Prepare for the next load, if it is of this name.
  std::string preparedName_;
  std::unique_ptr<Scene> prepared_;
};

}  // namespace engine
