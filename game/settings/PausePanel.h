#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"

namespace game {

// The choices of a level's pause panel: the driving scheme and sound on or off for the whole
// game. Each time the panel is shown it shows the stored choices and applies the stored sound.
class PausePanel : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PausePanel>& b);

  void OnEnable() override;

  void Steering();
  void Arrows();
  void Tilt();
  void SoundOn();
  void SoundOff();
  // Opens the settings from the pause: the banners make room for the settings panel.
  void Setting();

 private:
  void ShowScheme(int scheme);
  void MarkScheme(int scheme);
  void ShowSound(int audio);

  // 0-2: the selected look of the wheel, arrows and tilt choices; 3-5: their unselected look.
  engine::List<engine::Ref<engine::GameObject>> Controls;
  // 0-1: the sound-on look; 2-3: the sound-off look.
  engine::List<engine::Ref<engine::GameObject>> Sound;
};

}  // namespace game
