#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace vehicle {

class CarController;

// The tuning panel of a level: four sliders for the player car's front and rear suspension
// distance (metres) and front and rear camber (degrees). Moving a slider retunes the car.
//
// Marked as the in-play panel, one second after it starts it reads the garage's saved values
// "FS", "RS", "FC" and "RC" into its sliders, which clamp them to their ranges, and applies
// the sliders' values to the player car in that order. The sliders' ranges should lie within
// CarController's limits; the garage's sliders are meant to share them.
class CustomizerPanel : public engine::Behaviour {
 public:
  // Ranges for sliders made in code; scene sliders bring their own.
  static constexpr float kSuspensionMin = 0.1f;
  static constexpr float kSuspensionMax = 0.4f;
  static constexpr float kCamberMin = -10.0f;
  static constexpr float kCamberMax = 10.0f;

  // Set in the scene.
  engine::Ref<engine::Slider> frontSuspension;
  engine::Ref<engine::Slider> rearSuspension;
  engine::Ref<engine::Slider> frontCamber;
  engine::Ref<engine::Slider> rearCamber;
  bool inPlay = false;
  // The car to tune; when empty, the scene's player car at the moment of tuning.
  engine::Ref<CarController> car;

  // The delayed call of an in-play panel.
  void LoadSaved();
  // Each slider's change lands here; also callable from scene bindings.
  void SetFrontSuspension(float metres);
  void SetRearSuspension(float metres);
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);

  void Start() override;

  static void Reflect(engine::TypeBuilder<CustomizerPanel>& builder);

 private:
  CarController* Target();
  void Listen(const engine::Ref<engine::Slider>& slider, void (CustomizerPanel::*apply)(float));
  void Load(const engine::Ref<engine::Slider>& slider, const char* key,
            void (CustomizerPanel::*apply)(float));
};

}  // namespace vehicle
