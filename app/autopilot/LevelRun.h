#pragma once

#include <iosfwd>
#include <set>
#include <string>

#include "app/autopilot/PlayedRun.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// One Driving School level played by the autopilot from the scene's start to its complete
// panel, watched as a player sees it.
class LevelRun : public PlayedRun {
 public:
  // Game seconds a level may take from its start to the complete panel.
  static constexpr double kTimeLimit = 360.0;

  LevelRun(engine::Engine& engine, int level, std::ostream& out);

  // Loads the level unless `alreadyLoaded` (the previous level's Next button loaded it).
  bool Open(bool alreadyLoaded);
  Result Play();
  // The complete panel's Next button; true once the next level's scene is running.
  bool PressNext();

 private:
  bool StartDriving();
  bool FollowTutorialStep(int index);
  // Verdict objects that came into view since the last look, printed with their text.
  void WatchVerdicts();
  bool Failed(const std::string& why, const std::string& doing);

  int level_;
  std::set<const engine::GameObject*> shownVerdicts_;
};

}  // namespace app
