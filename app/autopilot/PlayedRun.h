#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/math/Vec3.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// What playing any run through the game's own interface takes, the Driving School's levels and
// the missions alike: frames on the virtual clock, presses that are tried again when nothing
// happens, waiting for something to show, closing the advert over a panel, and reading what
// the complete panel booked.
class PlayedRun {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // A press that does nothing is tried again, as a player would tap twice.
  static constexpr int kClickAttempts = 5;
  // Game seconds an advert may take before its close button shows.
  static constexpr double kAdvertWait = 10.0;

  struct Result {
    bool completed = false;
    int total = 0;  // what the complete panel added to the cash
  };

  // Called after every frame the autopilot drives, for tests that watch the run.
  std::function<void()> watch;

 protected:
  // `title` heads the run's report ("Level 3", "Parking 1").
  PlayedRun(engine::Engine& engine, std::string title, std::ostream& out);

  void Frames(int count);
  void Click(engine::GameObject& object);
  // Presses the object until `done` says its effect shows; false if it never does.
  bool ClickUntil(engine::GameObject& object, const std::function<bool()>& done);
  // Waits until the object shows; false after `seconds` of game time.
  bool WaitUntilShown(engine::GameObject& object, double seconds);
  // Closes the full-screen advert if one is up, with its close button once that shows.
  bool DismissAdvert();
  std::string TextOf(const engine::GameObject& object) const;
  // Prints why the run was not completed, where the car was and what the driver was doing.
  bool Failed(const std::string& why, engine::Vec3 where, const std::string& doing);
  // What the driver does with one frame: sets the car's input for the frame about to run, given
  // the game seconds the last one took, and returns why it cannot go on, or nothing.
  using DriveStep = std::function<std::string(float)>;
  // Drives frame by frame until `complete` shows; says why and returns false when `failed`
  // shows, `timeLimit` game seconds pass or the driver stops.
  bool DriveUntil(engine::GameObject& complete, engine::GameObject& failed, double timeLimit,
                  const DriveStep& step, const std::function<engine::Vec3()>& where,
                  const std::function<std::string()>& doing);
  // The complete panel is up and its advert closed: prints the reward, the rewards, the fines
  // and the total it shows, the cash before and after and the completion key. The result is
  // completed only when the cash grew by the total shown and the key reads 1.
  Result Booked(engine::GameObject& complete, int cashBefore, const std::string& key,
                const std::string& rewardsLabel);

  engine::Engine& engine_;
  std::string title_;
  std::ostream& out_;
  double startedAt_ = 0.0;
};

}  // namespace app
