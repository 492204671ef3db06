#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/autopilot/PlayedRun.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class GameManager;
}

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

  // A verdict the run booked: the object the rule check showed and its coins.
  struct Verdict {
    const engine::GameObject* shown = nullptr;
    int coins = 0;
  };

  LevelRun(engine::Engine& engine, int level, std::ostream& out);
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;
  ~LevelRun();

  // Loads the level unless `alreadyLoaded` (the previous level's Next button loaded it).
  bool Open(bool alreadyLoaded);
  Result Play();
  // The complete panel's Next button; true once the next level's scene is running.
  bool PressNext();
  // Every verdict booked since Play began, in the order they were shown.
  const std::vector<Verdict>& verdicts() const { return verdicts_; }

 private:
  bool StartDriving();
  bool FollowTutorialStep(int index);
  // Prints each verdict as the level controller books it, with its text.
  void FollowBookings();
  // What the driver does with the interface on the way: taps the indicator button a checked
  // turn ahead asks for, and dismisses each teaching prompt once it has read it.
  void UseInterface(const Autopilot& pilot);
  bool Failed(const std::string& why, const std::string& doing);

  int level_;
  std::vector<Verdict> verdicts_;
  engine::Ref<game::GameManager> booking_;
  size_t bookingListener_ = 0;
  // Frames each open prompt has been shown; only compared, never followed.
  std::map<const engine::GameObject*, int> promptFrames_;
};

}  // namespace app
