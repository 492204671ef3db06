#include "game/hud/SeatbeltLamp.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/school/Player.h"

namespace game {

void SeatbeltLamp::Reflect(engine::TypeBuilder<SeatbeltLamp>& b) {
  engine::RequiredField(b, "Background", &SeatbeltLamp::Background);
  engine::RequiredField(b, "Label", &SeatbeltLamp::Label);
  engine::Field(b, "fastenedColor", &SeatbeltLamp::fastenedColor);
  engine::Field(b, "fastenedText", &SeatbeltLamp::fastenedText);
}

void SeatbeltLamp::Update() {
  // A belt is never unfastened during a run, and a new run is a new scene: light once.
  if (lit_) return;
  const Player* car = Player::Instance.TryGet();
  if (car == nullptr || !car->seatbelt) return;
  Background->SetColor(fastenedColor);
  Label->SetText(fastenedText);
  lit_ = true;
}

}  // namespace game
