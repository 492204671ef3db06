#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/script/BuiltinCommands.h"
#include "engine/script/KeyNames.h"
#include "engine/script/ScenarioCommands.h"
#include "engine/script/ScenarioError.h"
#include "engine/script/ScenarioPlayer.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Where the player's finger goes on the object. A widget the player cannot see, or one under
// another (an advert over the menu), is not there to press: the step stops the play rather
// than let the press land elsewhere unnoticed.
Vec2 PointOn(ScenarioPlayer& player, const std::string& path) {
  GameObject& object = player.ObjectAt(path);
  if (!object.activeInHierarchy()) {
    throw ScenarioError("cannot reach \"" + path + "\": it is not active");
  }
  const Vec2 point = UiDriver::CenterOf(object);
  const GameObject* hit = UiLayout::Raycast(player.ActiveScene(), point);
  for (const GameObject* up = hit; up != nullptr; up = up->parent()) {
    if (up == &object) return point;
  }
  throw ScenarioError("cannot reach \"" + path + "\": " +
                      (hit == nullptr ? std::string("nothing there catches a press")
                                      : "\"" + hit->Path() + "\" is on top of it"));
}

std::string CheckKey(const CommandArgs& args) {
  if (KeyNames::Find(args.Text(0))) return "";
  std::string names;
  for (const std::string& name : KeyNames::All()) names += (names.empty() ? "" : ", ") + name;
  return "no key \"" + args.Text(0) + "\" (keys: " + names + ")";
}

// Held down for the time given, as a player holds an arrow key to drive, then let go.
void Hold(ScenarioPlayer& player, const CommandArgs& args) {
  const Key key = *KeyNames::Find(args.Text(0));
  InputSystem& input = InputSystem::Install(player.engine());
  input.KeyDown(key);
  player.engine().RunFor(args.Number(1), player.frameSeconds());
  input.KeyUp(key);
  player.engine().Frame(player.frameSeconds());
}

}  // namespace

void AddInterfaceCommands(ScenarioCommands& commands) {
  // Each runs the frames a hand would take: a frame per press, move and release.
  commands.Add("click PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    UiDriver(player.engine(), player.frameSeconds()).Click(PointOn(player, args.Text(0)));
  });
  commands.Add("press PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    UiDriver(player.engine(), player.frameSeconds()).Press(PointOn(player, args.Text(0)));
  });
  // Released where the press was, even if the object has gone since.
  commands.Add("release PATH", [](ScenarioPlayer& player, const CommandArgs& args) {
    GameObject& object = player.ObjectAt(args.Text(0));
    UiDriver(player.engine(), player.frameSeconds()).Release(UiDriver::CenterOf(object));
  });
  // DX,DY in screen pixels from the object's centre.
  commands.Add("drag PATH DX,DY [STEPS]", [](ScenarioPlayer& player, const CommandArgs& args) {
    const Vec2 from = PointOn(player, args.Text(0));
    const int steps = args.Has(2) ? args.Int(2) : 10;
    UiDriver(player.engine(), player.frameSeconds()).Drag(from, from + args.Vec2At(1), steps);
  });
  // Clicks into the field, types after what it holds and ends the edit with Enter.
  commands.Add("type PATH TEXT", [](ScenarioPlayer& player, const CommandArgs& args) {
    UiDriver ui(player.engine(), player.frameSeconds());
    ui.Click(PointOn(player, args.Text(0)));
    ui.Type(args.Text(1));
    ui.Submit();
  });
  commands.Add(
      "key KEY",
      [](ScenarioPlayer& player, const CommandArgs& args) {
        UiDriver(player.engine(), player.frameSeconds()).PressKey(*KeyNames::Find(args.Text(0)));
      },
      CheckKey);
  commands.Add("hold KEY SECONDS", Hold, CheckKey);
}

}  // namespace engine
