/*
 * Registers the scenario commands that act on a running game: calling operations, writing fields
 * and statics, setting preferences, the time scale and active flags, and moving objects. Each is a
 * pattern plus a function that runs it; call, set field and set static also carry a check that
 * returns an error text, empty when nothing is wrong. The run functions use what they look up
 * without testing it, so they depend on those checks having passed. A refused value surfaces as
 * ScenarioError.
 */
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneError.h"
#include "engine/script/BuiltinCommands.h"
#include "engine/script/ScenarioCommands.h"
#include "engine/script/ScenarioError.h"
#include "engine/script/ScenarioPlayer.h"
#include "engine/script/ScriptMembers.h"
#include "engine/script/ScriptValue.h"
#include "engine/script/Statics.h"

namespace engine {

namespace {

using nlohmann::json;

// An omitted trailing word becomes nullptr, so the check and the run function of "call" describe a
// missing ARG in the same way.
const ScriptWord* Optional(const CommandArgs& args, size_t index) {
  return args.Has(index) ? &args.Word(index) : nullptr;
}

// The operation is called as a button would call it: a failure is logged and play goes on.
void Call(ScenarioPlayer& player, const CommandArgs& args) {
  Component& component = player.ComponentAt(args.Text(0), args.TypePart(1));
  const Operation* operation = component.Type().FindOperation(args.MemberPart(1));
  std::string error;
  // The result is dereferenced and the error text is not read: CheckOperation must already have
  // turned down an unknown operation or an argument that does not convert.
  const Argument argument =
      *ScriptMembers::ToArgument(operation->argument, Optional(args, 2), error);
  Guarded(component, operation->name.c_str(), [&] { operation->call(component, argument); });
}

// Written through the field's scene-file reader, references resolved against the live scene.
void SetField(ScenarioPlayer& player, const CommandArgs& args) {
  Component& component = player.ComponentAt(args.Text(0), args.TypePart(1));
  const SceneField& field = ScenarioPlayer::FieldOf(component, args.MemberPart(1));
  LoadContext context(args.Text(1));
  // Roots go in before the read, because the context can only resolve references among objects it
  // has been given.
  for (const auto& root : player.ActiveScene().Roots()) context.AddRoot(*root);
  try {
    field.Read(component, ScriptValue::Of(args.Word(2)), context, "");
    // Work the reader put off is finished here, inside the try, so a refusal at this stage is
    // reported like one from Read.
    context.RunDeferred();
  } catch (const SceneError& refused) {
    throw ScenarioError(refused.what());
  }
}

void SetStatic(ScenarioPlayer&, const CommandArgs& args) {
  try {
    // Find's result is used untested; CheckStatic has to have rejected unknown names first.
    Statics::Find(args.Text(0))->write(ScriptValue::Of(args.Word(1)));
  } catch (const SceneError& refused) {
    throw ScenarioError(refused.what());
  }
}

void Move(ScenarioPlayer& player, const CommandArgs& args) {
  Transform& transform = player.ObjectAt(args.Text(0)).transform();
  transform.SetPosition(args.Vec3At(1));
  // Without the third word the object keeps its present rotation.
  if (args.Has(2)) transform.SetEulerAngles(args.Vec3At(2));
}

}  // namespace

void AddValueCommands(ScenarioCommands& commands) {
  commands.Add("call PATH TYPE.OP [ARG]", Call, [](const CommandArgs& args) {
    return ScriptMembers::CheckOperation(args.TypePart(1), args.MemberPart(1), Optional(args, 2));
  });
  commands.Add("set PATH TYPE.FIELD VALUE", SetField, [](const CommandArgs& args) {
    // A bad member name is reported ahead of a bad value, so a command with both shows the name's
    // problem.
    const std::string problem = ScriptMembers::CheckField(args.TypePart(1), args.MemberPart(1));
    return problem.empty() ? ScriptValue::Problem(args.Word(2)) : problem;
  });
  // Only the capitalised words are counted as arguments: NAME is 0 and VALUE is 1 here, while in
  // the field form PATH is 0, TYPE.FIELD 1 and VALUE 2.
  commands.Add("set static NAME VALUE", SetStatic, [](const CommandArgs& args) {
    const std::string problem = ScriptMembers::CheckStatic(args.Text(0));
    return problem.empty() ? ScriptValue::Problem(args.Word(1)) : problem;
  });
  commands.Add("set pref int KEY INT", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.engine().Prefs().SetInt(args.Text(0), args.Int(1));
  });
  commands.Add("set pref float KEY NUMBER", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.engine().Prefs().SetFloat(args.Text(0), static_cast<float>(args.Number(1)));
  });
  commands.Add("set timescale NUMBER", [](ScenarioPlayer&, const CommandArgs& args) {
    Time::SetTimeScale(static_cast<float>(args.Number(0)));
  });
  commands.Add("set active PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.ObjectAt(args.Text(0)).SetActive(true);
  });
  commands.Add("set inactive PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.ObjectAt(args.Text(0)).SetActive(false);
  });
  // A world position, and Euler angles in degrees when given.
  commands.Add("move PATH X,Y,Z [RX,RY,RZ]", Move);
}

}  // namespace engine
