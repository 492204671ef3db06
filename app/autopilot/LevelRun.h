#pragma once

#include <iosfwd>
#include <map>
#include <set>
#include <string>

#include "app/autopilot/PlayedRun.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Autopilot;

// One Driving School level played by the autopilot from the scene's start to its complete
// panel, watched as a player sees it.
class LevelRun : public PlayedRun {
 public:
  // Game seconds a level may take from its start to the complete panel.
  static constexpr double kTimeLimit = 360.0;
  // Frames a teaching prompt is read before its button is pressed (a second of real time).
  static constexpr int kPromptReadFrames = 60;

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
  // What the driver does with the interface on the way: taps the indicator button a checked
  // turn ahead asks for, and dismisses each teaching prompt once it has read it.
  void UseInterface(const Autopilot& pilot);
  bool Failed(const std::string& why, const std::string& doing);

  int level_;
  std::set<const engine::GameObject*> shownVerdicts_;
  // Frames each open prompt has been shown; only compared, never followed.
  std::map<const engine::GameObject*, int> promptFrames_;
};

}  // namespace app
