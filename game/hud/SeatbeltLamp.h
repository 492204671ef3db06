#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The dashboard's seat-belt button says whether the belt is on: once the driver has fastened it
// (or the check has done it for them) the button turns to its fastened colour and words, so a
// learner can see at a glance that there is nothing left to press.
class SeatbeltLamp : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> Background;
  engine::Ref<engine::Text> Label;
  engine::Color fastenedColor{0.16f, 0.62f, 0.34f, 1.0f};
  std::string fastenedText = "Belt on";

  bool lit() const { return lit_; }

  static void Reflect(engine::TypeBuilder<SeatbeltLamp>& b);

  void Update() override;

 private:
  bool lit_ = false;
};

}  // namespace game
