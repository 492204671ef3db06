#include "app/lib/ScenarioRun.h"

#include "engine/script/RunScenario.h"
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
  const std::vector<std::string> found = ads::CallLog::Last(expected.size());
  player.Expect(found == expected, "the last ads calls to be " + Listed(expected), Listed(found));
}

}  // namespace

int RunScenario(engine::Engine& engine, const std::filesystem::path& file, std::ostream& out) {
  game::RegisterSelectionStatics();
  engine::ScenarioCommands commands = engine::ScenarioCommands::Builtin();
  commands.Add("expect ads CALL...", ExpectAds);
  return engine::RunScenario(engine, file, out, commands);
}

}  // namespace app
