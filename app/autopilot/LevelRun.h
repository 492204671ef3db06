#pragma once

#include <functional>
#include <iosfwd>
#include <set>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// One Driving School level played by the autopilot from the scene's start to its complete
// panel, watched as a player sees it.
class LevelRun {
 public:
  // Game seconds a level may take from its start to the complete panel.
  static constexpr double kTimeLimit = 360.0;
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // A press that does nothing is tried again, as a player would tap twice.
  static constexpr int kClickAttempts = 5;
  // Game seconds an advert may take before its close button shows.
  static constexpr double kAdvertWait = 10.0;

  struct Result {
    bool completed = false;
    int total = 0;  // what the complete panel added to the cash
  };

  LevelRun(engine::Engine& engine, int level, std::ostream& out);

  // Called after every frame the autopilot drives, for tests that watch the run.
  std::function<void()> watch;

  // Loads the level unless `alreadyLoaded` (the previous level's Next button loaded it).
  bool Open(bool alreadyLoaded);
  Result Play();
  // The complete panel's Next button; true once the next level's scene is running.
  bool PressNext();

 private:
  void Frames(int count);
  void Click(engine::GameObject& object);
  // Presses the object until `done` says its effect shows; false if it never does.
  bool ClickUntil(engine::GameObject& object, const std::function<bool()>& done);
  // Waits until the object shows; false after `seconds` of game time.
  bool WaitUntilShown(engine::GameObject& object, double seconds);
  bool StartDriving();
  // Closes the full-screen advert if one is up, with its close button once that shows.
  bool DismissAdvert();
  bool FollowTutorialStep(int index);
  // Verdict objects that came into view since the last look, printed with their text.
  void WatchVerdicts();
  bool Failed(const std::string& why, const std::string& doing);
  std::string TextOf(const engine::GameObject& object) const;

  engine::Engine& engine_;
  int level_;
  std::ostream& out_;
  double startedAt_ = 0.0;
  std::set<const engine::GameObject*> shownVerdicts_;
};

}  // namespace app
