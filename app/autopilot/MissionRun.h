#pragma once

#include <iosfwd>
#include <string>

#include "app/autopilot/PlayedRun.h"

namespace engine {
class Engine;
}

namespace app {

// One Parking or One-Touch mission played by the parking autopilot from the scene's start to
// its complete panel: the car is driven into the mission's spot with its own input.
class MissionRun : public PlayedRun {
 public:
  enum class List { Parking, OneTouch };
  // Game seconds a mission may take from its start to the complete panel.
  static constexpr double kTimeLimit = 300.0;

  MissionRun(engine::Engine& engine, List list, int mission, std::ostream& out);

  // The scene that holds the list's missions, and the list's name as the menu shows it.
  static const char* SceneName(List list);
  static const char* ListName(List list);
  // The number of missions the list's scene holds (it loads the scene to count), 0 without it.
  static int Count(engine::Engine& engine, List list);

  bool Open();
  Result Play();

 private:
  List list_;
  int mission_;
};

}  // namespace app
