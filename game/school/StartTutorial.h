#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "engine/ui/Image.h"
#include "game/school/SlowMotion.h"
#include "packages/vehicle/MobileControls.h"

namespace game {

// The guided first level: highlighted buttons with their instructions, one after another (start
// the vehicle, fasten the belt, then one step at each of two tutorial zones). At a zone the
// screen darkens and the game drops to quarter speed for two real seconds, or stays at a teaching
// prompt's deeper slow motion.
class StartTutorial : public SlowMotion {
 public:
  static constexpr float kZoneTimeScale = 0.25f;
  static constexpr double kZoneRealSeconds = 2.0;

  static engine::Ref<StartTutorial> Instance;

  // The normal control set, disabled while the tutorial runs.
  engine::Ref<vehicle::MobileControls> ControlButtons1;
  // The tutorial's control set, which keeps the layout the scene gives it.
  engine::Ref<vehicle::MobileControls> ControlButtons2;
  // Five highlighted buttons and the instruction shown with each: 0 start the vehicle, 1 the
  // seat belt, 2 the step after the belt, 3 and 4 the first and second tutorial zone.
  engine::List<engine::Ref<engine::GameObject>> Button;
  engine::List<engine::Ref<engine::GameObject>> Notification;
  // The dark overlay; its animator has the states "Black In" and "Black Out".
  engine::Ref<engine::Image> Black;
  // What the belt's step says when the driver has already fastened the belt with the
  // dashboard's button: its press then only moves on.
  std::string beltOnButtonText = "Belt on: next";
  std::string beltOnNoteText = "Your seat belt is already on. Press the button to go on.";

  static void Reflect(engine::TypeBuilder<StartTutorial>& b);

  void Start() override;
  void Update() override;

  std::optional<float> HeldTimeScale() const override;

  void StartVehicle();
  void SeatBelt();
  // The car reached a zone tagged "Tutorial".
  void ButtonOn();

 private:
  // Each zone's wait, named so: the tutorial holds its slow motion while one runs.
  static constexpr const char* kZoneWait = "Zone";
  engine::Routine Wait();
  // Moves the highlight: hides the `from` pair's notification, shows button and notification
  // `to` (the `from` button is hidden only when `hideButton` says so).
  void Step(int from, int to, bool hideButton);
  void PlayOverlay(const char* state);

  int count = 0;
  // The step whose button and notification are lit last.
  int shown_ = 0;
  bool beltStepRetold_ = false;
};

}  // namespace game
