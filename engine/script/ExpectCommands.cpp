/*
 * Registers the scenario lines that compare the game's state with what a script wants. Each
 * handler looks up its subject through the player, the engine or a global store, then gives
 * player.Expect the verdict, a wording of what was wanted and one of what was found. Comparisons
 * with a tolerance share ExpectValue, which works on JSON values. Some registrations add a check
 * that returns a problem text, empty when the arguments are fine.
 */
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/script/BuiltinCommands.h"
#include "engine/script/ScenarioCommands.h"
#include "engine/script/ScenarioError.h"
#include "engine/script/ScenarioPlayer.h"
#include "engine/script/ScriptMembers.h"
#include "engine/script/ScriptValue.h"
#include "engine/script/Statics.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using nlohmann::json;

// Dumping as JSON adds the quotes and escapes inner quotes and line breaks, so the text's exact
// extent shows and a message stays on one line.
std::string Quoted(const std::string& text) {
  return json(text).dump();
}

std::string Within(std::optional<double> tolerance) {
  return tolerance ? " (within " + ScriptValue::Show(*tolerance) + ")" : "";
}

// Expects the tolerance directly after the value, so a usage must keep that order: for "expect
// position PATH X,Y,Z [~TOLERANCE]" the value index is 1 and the tolerance is looked up at 2. When
// the line gives none, Matches receives an empty optional.
void ExpectValue(ScenarioPlayer& player, const std::string& what, const json& found,
                 const CommandArgs& args, size_t valueIndex) {
  const json expected = ScriptValue::Of(args.Word(valueIndex));
  const std::optional<double> tolerance = args.Tolerance(valueIndex + 1);
  player.Expect(ScriptValue::Matches(found, expected, tolerance),
                what + " to be " + ScriptValue::Show(expected) + Within(tolerance),
                ScriptValue::Show(found));
}

// Active as the player sees it: the object and every parent above it.
void ExpectActive(ScenarioPlayer& player, const CommandArgs& args, bool wanted) {
  const GameObject& object = player.ObjectAt(args.Text(0));
  const bool active = object.activeInHierarchy();
  std::string found = active ? "it active" : "it inactive";
  // The object's own flag is on, so something above it must be off. The walk stops at the nearest
  // such parent, and the message names it, sparing the reader a search up the hierarchy. If the
  // object itself is off, no hint is added.
  if (!active && object.activeSelf()) {
    const GameObject* off = object.parent();
    while (off != nullptr && off->activeSelf()) off = off->parent();
    if (off != nullptr) found += " (its own flag is on, but \"" + off->Path() + "\" is off)";
  }
  player.Expect(active == wanted,
                Quoted(args.Text(0)) + " to be " + (wanted ? "active" : "inactive"), found);
}

void ExpectText(ScenarioPlayer& player, const CommandArgs& args) {
  const GameObject& object = player.ObjectAt(args.Text(0));
  const std::string* text = nullptr;
  if (const auto* label = object.GetComponent<Text>()) text = &label->text();
  // Runs after the Text lookup, so on an object with both components the InputField's text is the
  // one compared.
  if (const auto* field = object.GetComponent<InputField>()) text = &field->text();
  if (text == nullptr) {
    throw ScenarioError("\"" + args.Text(0) + "\" has no Text or InputField");
  }
  // The whole text must be equal, including case and spaces; a part of it is not enough, unlike in
  // the log commands.
  player.Expect(*text == args.Text(1),
                "the text of " + Quoted(args.Text(0)) + " to be " + Quoted(args.Text(1)),
                Quoted(*text));
}

// Splits the second word at its dot: the part before it picks the component on the object, the
// part after it the field. The value is argument 2 and an optional tolerance argument 3.
void ExpectField(ScenarioPlayer& player, const CommandArgs& args) {
  const Component& component = player.ComponentAt(args.Text(0), args.TypePart(1));
  const SceneField& field = ScenarioPlayer::FieldOf(component, args.MemberPart(1));
  const std::optional<json> found = field.Write(component);
  // An empty result means the field gave no JSON value, so there is nothing to compare and the
  // step throws instead of reporting a mismatch.
  if (!found) throw ScenarioError(args.Text(1) + " cannot be read back");
  ExpectValue(player, args.Text(1) + " of " + Quoted(args.Text(0)), *found, args, 2);
}

// What a renderer's material shows: "color" is its main colour, any other name a float property
// ("_Metallic", "_Glossiness").
void ExpectMaterial(ScenarioPlayer& player, const CommandArgs& args) {
  // The cast relies on the component having been asked for by MeshRenderer's own type name; change
  // the two together.
  const auto& renderer = static_cast<const MeshRenderer&>(
      player.ComponentAt(args.Text(0), TypeNameOf<MeshRenderer>()));
  const Material* material = renderer.sharedMaterial().TryGet();
  if (material == nullptr) throw ScenarioError("\"" + args.Text(0) + "\" shows no material");
  const std::string& property = args.Text(1);
  json found;
  if (property == "color") {
    const Color c = material->color();
    // The colour is compared as a list of four numbers in the order red, green, blue, alpha,
    // whereas the other branch yields a single number.
    found = json::array({c.r, c.g, c.b, c.a});
  } else {
    // Asked before GetFloat so that a misspelt property stops the step with its name instead of
    // being compared as a value.
    if (!material->HasFloat(property)) {
      throw ScenarioError("the material of \"" + args.Text(0) + "\" has no float " +
                          Quoted(property));
    }
    found = material->GetFloat(property);
  }
  ExpectValue(player, property + " of the material of " + Quoted(args.Text(0)), found, args, 2);
}

// Searches for a case-sensitive part of a line among those captured by the time the step runs, so
// neither form notices a line logged later. The search ends at the first match, which the unwanted
// form quotes as its evidence; the wanted form can only report how many lines it looked through.
void ExpectLog(ScenarioPlayer& player, const CommandArgs& args, bool wanted) {
  const std::string& text = args.Text(0);
  const LogLine* seen = nullptr;
  for (const LogLine& line : Log::Captured()) {
    if (line.text.find(text) != std::string::npos) {
      seen = &line;
      break;
    }
  }
  if (wanted) {
    player.Expect(seen != nullptr, "a log line with " + Quoted(text),
                  "none in " + std::to_string(Log::Captured().size()) + " lines");
  } else {
    player.Expect(seen == nullptr, "no log line with " + Quoted(text),
                  seen == nullptr ? std::string() : Quoted(seen->text));
  }
}

}  // namespace

void AddExpectCommands(ScenarioCommands& commands) {
  commands.Add("expect scene SCENE", [](ScenarioPlayer& player, const CommandArgs& args) {
    const Scene* scene = player.engine().ActiveScene();
    const std::string found = scene == nullptr ? "none loaded" : Quoted(scene->name());
    // The null test comes first so that name() is not called when no scene is active; found makes
    // the same distinction for the message.
    player.Expect(scene != nullptr && scene->name() == args.Text(0),
                  "the scene " + Quoted(args.Text(0)), found);
  });
  commands.Add("expect active PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    ExpectActive(player, args, true);
  });
  commands.Add("expect inactive PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    ExpectActive(player, args, false);
  });
  commands.Add("expect text PATH TEXT", ExpectText);
  commands.Add(
      "expect field PATH TYPE.FIELD VALUE [~TOLERANCE]", ExpectField, [](const CommandArgs& args) {
        const std::string problem = ScriptMembers::CheckField(args.TypePart(1), args.MemberPart(1));
        // The value is judged only once the type and field have passed, so a line with both wrong
        // reports the field first.
        return problem.empty() ? ScriptValue::Problem(args.Word(2)) : problem;
      });
  commands.Add(
      "expect static NAME VALUE [~TOLERANCE]",
      [](ScenarioPlayer& player, const CommandArgs& args) {
        // Find's result is used without a test here, so the handler counts on the name having
        // passed the check below.
        ExpectValue(player, args.Text(0), Statics::Find(args.Text(0))->read(), args, 1);
      },
      [](const CommandArgs& args) {
        const std::string problem = ScriptMembers::CheckStatic(args.Text(0));
        return problem.empty() ? ScriptValue::Problem(args.Word(1)) : problem;
      });
  commands.Add("expect pref int KEY INT", [](ScenarioPlayer& player, const CommandArgs& args) {
    const int found = player.engine().Prefs().GetInt(args.Text(0));
    // Compares whole numbers exactly, without ExpectValue or a tolerance. The message repeats the
    // word as written: +5 matches a stored 5 but is shown as +5.
    player.Expect(found == args.Int(1),
                  "the int pref " + Quoted(args.Text(0)) + " to be " + args.Text(1),
                  std::to_string(found));
  });
  commands.Add("expect pref float KEY NUMBER [~TOLERANCE]",
               [](ScenarioPlayer& player, const CommandArgs& args) {
                 ExpectValue(player, "the float pref " + Quoted(args.Text(0)),
                             json(player.engine().Prefs().GetFloat(args.Text(0))), args, 1);
               });
  commands.Add("expect timescale NUMBER [~TOLERANCE]",
               [](ScenarioPlayer& player, const CommandArgs& args) {
                 // Keywords take no argument index, so the number is argument 0 here: "expect
                 // timescale 0.5 ~0.01" puts 0.5 at 0 and ~0.01 at 1.
                 ExpectValue(player, "the time scale", json(Time::TimeScale()), args, 0);
               });
  commands.Add("expect position PATH X,Y,Z [~TOLERANCE]",
               [](ScenarioPlayer& player, const CommandArgs& args) {
                 const Vec3 at = player.ObjectAt(args.Text(0)).transform().position();
                 // The three coordinates become one list, so a single tolerance from the line
                 // serves the whole position.
                 ExpectValue(player, "the position of " + Quoted(args.Text(0)),
                             json::array({at.x, at.y, at.z}), args, 1);
               });
  commands.Add("expect material PATH PROPERTY VALUE [~TOLERANCE]", ExpectMaterial,
               [](const CommandArgs& args) { return ScriptValue::Problem(args.Word(2)); });
  // A line of any level that contains the text, since the engine started.
  commands.Add("expect log TEXT", [](ScenarioPlayer& player, const CommandArgs& args) {
    ExpectLog(player, args, true);
  });
  // Cannot be confused with "expect log", because Starts compares the second word as well, and
  // "no" differs from "log".
  commands.Add("expect no log TEXT", [](ScenarioPlayer& player, const CommandArgs& args) {
    ExpectLog(player, args, false);
  });
}

}  // namespace engine
