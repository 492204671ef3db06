#include <exception>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFiles.h"
#include "engine/script/BuiltinCommands.h"
#include "engine/script/ScenarioCommands.h"
#include "engine/script/ScenarioError.h"
#include "engine/script/ScenarioPlayer.h"

namespace engine {

namespace {

void Load(ScenarioPlayer& player, const CommandArgs& args) {
  const std::string& name = args.Text(0);
  const size_t logged = Log::Captured().size();
  if (player.engine().Scenes().LoadNow(name)) return;
  // The scene manager has said why; repeat it where the designer is looking.
  std::string why;
  const auto& lines = Log::Captured();
  for (size_t i = logged; i < lines.size(); ++i) {
    if (lines[i].level == LogLevel::Error) why = lines[i].text;
  }
  throw ScenarioError("the scene \"" + name + "\" did not load" + (why.empty() ? "" : ": " + why));
}

void Content(ScenarioPlayer& player, const CommandArgs& args) {
  const std::filesystem::path folder = player.folder() / args.Text(0);
  try {
    InstallSceneFiles(player.engine(), folder);
  } catch (const std::exception& error) {
    throw ScenarioError("cannot use the content folder \"" + folder.string() +
                        "\": " + error.what());
  }
}

}  // namespace

void AddSceneCommands(ScenarioCommands& commands) {
  // The scenes of another content folder from now on, the folder named from the script's own.
  commands.Add("content FOLDER", Content);
  // The scene is built and awake at once; its Start calls come with the next frame.
  commands.Add("load SCENE", Load);
  commands.Add("frame LENGTH", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.SetFrameSeconds(args.Number(0));
  });
  commands.Add("wait SECONDS", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.engine().RunFor(args.Number(0), player.frameSeconds());
  });
  commands.Add("frames COUNT", [](ScenarioPlayer& player, const CommandArgs& args) {
    player.engine().RunFrames(args.Int(0), player.frameSeconds());
  });
}

}  // namespace engine
