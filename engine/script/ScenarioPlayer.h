#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "engine/script/Scenario.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;
class SceneField;

// Plays a scenario against a running engine on its virtual clock, step by step. A failed
// expectation is printed with its line, what was expected and what was found, and the play
// goes on; a step that cannot be carried out (ScenarioError) is printed and ends the play.
class ScenarioPlayer {
 public:
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  // `fileName` is how messages name the script; `folder` is where paths it names start.
  ScenarioPlayer(Engine& engine, std::string fileName, std::filesystem::path folder,
                 std::ostream& out);

  // 0 when every step ran and every expectation held, 1 otherwise.
  int Play(const Scenario& scenario);

  Engine& engine() { return engine_; }
  const std::filesystem::path& folder() const { return folder_; }
  // The length of every frame the following steps run.
  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

  // The loaded scene; throws ScenarioError when none is.
  Scene& ActiveScene() const;
  // By path from a root, active or not; throws ScenarioError naming the path when absent.
  GameObject& ObjectAt(const std::string& path) const;
  // The component of the named type on the object at `path`; throws ScenarioError listing the
  // types the object has when it has none of that type.
  Component& ComponentAt(const std::string& path, const std::string& typeName) const;
  // The field of a component by name; throws ScenarioError when the type has none.
  static const SceneField& FieldOf(const Component& component, const std::string& fieldName);

  // Counts an expectation; a failed one prints "file:line: expected ..., found ...".
  void Expect(bool met, const std::string& expected, const std::string& found);

  int expectations() const { return expectations_; }
  int failures() const { return failures_; }

 private:
  Engine& engine_;
  std::string fileName_;
  std::filesystem::path folder_;
  std::ostream& out_;
  double frameSeconds_ = kDefaultFrameSeconds;
  int line_ = 0;
  int expectations_ = 0;
  int failures_ = 0;
};

}  // namespace engine
