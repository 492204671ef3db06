#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/scene/List.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Selections.h"
#include "packages/loading/SceneLoader.h"

namespace game {

// The hub of the game. Its eight panels are shown and hidden as whole objects: which one is on
// screen is nothing but their active flags (the scene opens on `Menu`, the other seven hidden).
// The buttons start a transition that swaps two panels 0.6 s after the press; the list entries
// remember the chosen level or mission and start its scene after a 3-second commercial break.
// When the menu opens it unlocks the entries of completed levels and missions.
//
// The player always goes Menu -> Garage (Play) -> ModePanel (Select) -> one list.
class MainMenu : public engine::Behaviour, public MainMenuSelections {
 public:
  // A transition: the routine it runs under, and the panel it hides and then shows.
  struct Transition {
    const char* routine;
    engine::Ref<engine::GameObject> MainMenu::*hides;
    engine::Ref<engine::GameObject> MainMenu::*shows;
  };

  // Seconds of game time between a navigation press and its swap.
  static constexpr double kTransitionSeconds = 0.6;
  // Seconds of game time the commercial break stays up before the chosen scene is asked for.
  static constexpr double kCommercialBreakSeconds = 3.0;
  // What a mission entry says while the game has no scene for its missions.

  // The panels.
  engine::Ref<engine::GameObject> Menu;
  engine::Ref<engine::GameObject> ModePanel;
  engine::Ref<engine::GameObject> LevelSelection;
  engine::Ref<engine::GameObject> MissionSelection;
  engine::Ref<engine::GameObject> OneTouchSelection;
  engine::Ref<engine::GameObject> Garage;
  engine::Ref<engine::GameObject> Settings;
  engine::Ref<engine::GameObject> CommercialBreak;
  // The lockable entries of the three lists: element i is opened by completing index i and
  // starts index i + 1 (the first entry of each list stands outside and is always open).
  engine::List<engine::Ref<engine::GameObject>> LevelButtons;
  engine::List<engine::Ref<engine::GameObject>> MissionButtons;
  engine::List<engine::Ref<engine::GameObject>> OneTouchButtons;
  engine::Ref<engine::Text> Cash;
  // How far the player has come in each mode: the number of the highest completed entry, and
  // that as a percentage.
  engine::Ref<engine::Slider> SchoolSlider;
  engine::Ref<engine::Slider> ParkingSlider;
  engine::Ref<engine::Slider> OneTouchSlider;
  engine::Ref<engine::Text> _School;
  engine::Ref<engine::Text> _Parking;
  engine::Ref<engine::Text> _OneTouch;
  // One line at the foot of the menu, shown when the game crashed in an earlier run: where the
  // report is, so the player can hand it over.
  engine::Ref<engine::Text> CrashNotice;

  void Start() override;

  // Navigation: each returns at once and swaps its two panels 0.6 s later.
  void Play();
  void Setting();
  void SettingBack();
  void GarageBack();
  void Select();
  void DrivingSchool();
  void Parking();
  void OneTouch();
  void ModeBack();
  void LevelBack();
  void LevelBackParking();
  void LevelBackOneTouch();

  // The list entries: remember the chosen index, then the commercial break and the scene.
  void LevelSelect(int level);
  void MissionSelect(int mission);
  void OneTouchSelect(int mission);

  // Opens a web address bound to the button in the browser (http and https only).
  void OpenUrl(const std::string& url);

  static void Reflect(engine::TypeBuilder<MainMenu>& b);

  // The progress text of a list once its entry `completed` (counted from 1) of `entries` is
  // done.
  static std::string ProgressText(int completed, int entries);

 private:
  // One of the three lists as the unlock pass and the commercial break see it.
  struct ListPanel {
    engine::List<engine::Ref<engine::GameObject>> MainMenu::*buttons;
    const char* keyPrefix;
    // Which child of an entry is its lock marker.
    size_t lockMarkerChild;
    engine::Ref<engine::Slider> MainMenu::*slider;
    engine::Ref<engine::Text> MainMenu::*percentage;
  };

  void StartTransition(const Transition& transition);
  void ShowCrashNotice();
  engine::Routine SwapPanels(engine::Ref<engine::GameObject> hides,
                             engine::Ref<engine::GameObject> shows);
  // Opens every completed entry of one list and shows the highest as its progress.
  void UnlockPass(const ListPanel& list);
  engine::Routine CommercialBreakThen(engine::Ref<engine::GameObject> list, std::string sceneName);

  engine::Ref<loading::SceneLoader> loadingScreen_;
};

}  // namespace game
