/*
 * Runs the steps of a parsed scenario in order and turns the outcome into messages and an exit
 * code. Commands call back into the player: the lookups throw ScenarioError when something is
 * absent, which Play catches to end the run, while Expect counts and prints, so later steps still
 * run. Both kinds of message take their line number from line_, which Play sets before each step.
 */
#include "engine/script/ScenarioPlayer.h"

#include <exception>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/scene/Fields.h"
#include "engine/script/ScenarioError.h"

namespace engine {

ScenarioPlayer::ScenarioPlayer(Engine& engine, std::string fileName, std::filesystem::path folder,
                               std::ostream& out)
    : engine_(engine), fileName_(std::move(fileName)), folder_(std::move(folder)), out_(out) {}

int ScenarioPlayer::Play(const Scenario& scenario) {
  for (const ScenarioStep& step : scenario.steps()) {
    line_ = step.line;
    try {
      step.command->run(*this, step.args);
    } catch (const std::exception& error) {
      // ScenarioError and anything a step let through (a widget without a rectangle) alike.
      out_ << fileName_ << ":" << line_ << ": " << error.what() << "\n";
      // The counts are left out here: a run that stops early returns 1 even if no expectation has
      // failed.
      out_ << fileName_ << ": scenario stopped at line " << line_ << "\n";
      return 1;
    }
  }
  if (failures_ > 0) {
    out_ << fileName_ << ": scenario failed: " << failures_ << " of " << expectations_
         << " expectations not met\n";
    return 1;
  }
  out_ << fileName_ << ": scenario passed: " << expectations_ << " expectations met\n";
  return 0;
}

Scene& ScenarioPlayer::ActiveScene() const {
  Scene* scene = engine_.ActiveScene();
  if (scene == nullptr) throw ScenarioError("no scene is loaded (begin with: load SCENE)");
  return *scene;
}

GameObject& ScenarioPlayer::ObjectAt(const std::string& path) const {
  Scene& scene = ActiveScene();
  GameObject* object = scene.Find(path);
  if (object == nullptr) {
    throw ScenarioError("no object \"" + path + "\" in the scene \"" + scene.name() + "\"");
  }
  return *object;
}

Component& ScenarioPlayer::ComponentAt(const std::string& path, const std::string& typeName) const {
  GameObject& object = ObjectAt(path);
  std::string types;
  // Returns the first component whose type name is equal; `types` is complete only when none
  // matched, which is when the message uses it.
  for (const auto& component : object.Components()) {
    if (component->TypeName() == typeName) return *component;
    types += (types.empty() ? "" : ", ") + component->TypeName();
  }
  throw ScenarioError("\"" + path + "\" has no " + typeName + " (it has " + types + ")");
}

const SceneField& ScenarioPlayer::FieldOf(const Component& component,
                                          const std::string& fieldName) {
  // The cast gives null both for an unknown name and for a field that is not a SceneField, so both
  // end in the same error.
  const auto* field = dynamic_cast<const SceneField*>(component.Type().FindField(fieldName));
  if (field == nullptr) {
    throw ScenarioError(component.TypeName() + " has no field \"" + fieldName + "\"");
  }
  return *field;
}

void ScenarioPlayer::Expect(bool met, const std::string& expected, const std::string& found) {
  ++expectations_;
  if (met) return;
  ++failures_;
  out_ << fileName_ << ":" << line_ << ": expected " << expected << ", found " << found << "\n";
}

}  // namespace engine
