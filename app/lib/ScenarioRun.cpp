/*
 * Adds two commands of the game's own to the engine's built-in scenario commands, then hands the
 * whole set to the engine to play the script. Each handler gets the player and the arguments of
 * its line. The ads check reports through the player's Expect, while the screenshot throws
 * ScenarioError when it cannot deliver a picture.
 */
#include "app/lib/ScenarioRun.h"

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/platform/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/RunScenario.h"
#include "engine/script/ScenarioError.h"
#include "engine/script/ScenarioPlayer.h"
#include "game/core/SelectionStatics.h"
#include "packages/ads/CallLog.h"

namespace app {

namespace {

std::string Listed(const std::vector<std::string>& calls) {
  if (calls.empty()) return "no calls";
  std::string listed;
  for (const std::string& call : calls) listed += (listed.empty() ? "" : " ") + call;
  return listed;
}

// The last calls the game made to the ads component, oldest first, as many as the line names.
void ExpectAds(engine::ScenarioPlayer& player, const engine::CommandArgs& args) {
  const std::vector<std::string> expected = args.TextsFrom(0);
  // Asking for only as many calls as the line names leaves earlier ones out of the comparison;
  // order and text must then match exactly.
  const std::vector<std::string> found = ads::CallLog::Last(expected.size());
  player.Expect(found == expected, "the last ads calls to be " + Listed(expected), Listed(found));
}

// Writes the last frame drawn as a PNG (a path relative to the script's folder).
void Screenshot(engine::ScenarioPlayer& player, const engine::CommandArgs& args) {
  engine::RenderBackend* drawn = engine::RenderSystem::ForSettings(player.engine()).backend();
  if (drawn == nullptr) {
    throw engine::ScenarioError(
        "screenshot: a headless run draws no frames (leave out --headless)");
  }
  // An absolute argument replaces the script's folder here, as the path operator / does.
  const std::filesystem::path file = player.folder() / args.Text(0);
  try {
    engine::PngFile::Write(*drawn->CaptureLastFrame(), file.string());
  } catch (const std::exception& failure) {
    // Rethrown as ScenarioError, so a failed capture or write reaches the engine in the same form
    // as the headless case above.
    throw engine::ScenarioError("screenshot: " + std::string(failure.what()));
  }
}

}  // namespace

int RunScenario(engine::Engine& engine, const std::filesystem::path& file, std::ostream& out) {
  game::RegisterSelectionStatics();
  engine::ScenarioCommands commands = engine::ScenarioCommands::Builtin();
  commands.Add("expect ads CALL...", ExpectAds);
  commands.Add("screenshot FILE", Screenshot);
  return engine::RunScenario(engine, file, out, commands);
}

}  // namespace app
