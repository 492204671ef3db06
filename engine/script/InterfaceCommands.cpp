#include "engine/core/GameObject.h"
#include "engine/script/BuiltinCommands.h"
#include "engine/script/ScenarioCommands.h"
#include "engine/script/ScenarioError.h"
#include "engine/script/ScenarioPlayer.h"
#include "engine/ui/UiDriver.h"

namespace engine {

namespace {

// Where the player's finger goes on the object; a widget the player cannot see is not there
// to press.
Vec2 PointOn(ScenarioPlayer& player, const std::string& path) {
  GameObject& object = player.ObjectAt(path);
  if (!object.activeInHierarchy()) {
    throw ScenarioError("cannot reach \"" + path + "\": it is not active");
  }
  return UiDriver::CenterOf(object);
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
}

}  // namespace engine
