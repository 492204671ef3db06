// Garage's paint, finish and suspension operations, apart from its shops.
#include "engine/core/Prefs.h"
#include "engine/scene/Fields.h"
#include "game/core/Keys.h"
#include "game/garage/Garage.h"

namespace game {

// Edits the current car's plain paint material in place; the decal paint's material is left as it
// is.
void Garage::ChangeColor(int color) {
  engine::Material& paint = *BodyColor[PlayerNo];
  // Without a texture the plain colour shows.
  paint.SetMainTexture(nullptr);
  if (color == 0) paint.SetColor(kDefaultPaint);
}

// The slider's value reaches the material unclamped here, so the slider's own range is what keeps
// it within 0..1.
void Garage::SliderMetallic() {
  BodyColor[PlayerNo]->SetFloat("_Metallic", Metallic->value());
}

void Garage::SliderSmoothness() {
  BodyColor[PlayerNo]->SetFloat("_Glossiness", Smoothness->value());
}

// `last` refers to one of the static values, so the number outlives this component; the same
// number then goes to the preferences, which keeps the two equal after every change.
void Garage::SaveTuning(const engine::Ref<engine::Slider>& slider, float& last, const char* key) {
  last = slider->value();
  engine::Prefs::SetFloat(key, last);
}

// Each of the four handlers must pair its slider with its own static and key, or one axle's
// setting would be saved as another's.
void Garage::FrontSuspension() {
  SaveTuning(frontSuspension, fsValue, keys::kFrontSuspension);
}

void Garage::RearSuspension() {
  SaveTuning(rearSuspension, rsValue, keys::kRearSuspension);
}

void Garage::FrontCamber() {
  SaveTuning(frontCamber, fcValue, keys::kFrontCamber);
}

void Garage::RearCamber() {
  SaveTuning(rearCamber, rcValue, keys::kRearCamber);
}

// The registered names are separate strings, so renaming a member in C++ does not rename it here.
void Garage::ReflectTuning(engine::TypeBuilder<Garage>& b) {
  engine::Field(b, "frontSuspension", &Garage::frontSuspension);
  engine::Field(b, "rearSuspension", &Garage::rearSuspension);
  engine::Field(b, "frontCamber", &Garage::frontCamber);
  engine::Field(b, "rearCamber", &Garage::rearCamber);
  engine::Field(b, "Metallic", &Garage::Metallic);
  engine::Field(b, "Smoothness", &Garage::Smoothness);
  b.Op("ChangeColor", &Garage::ChangeColor)
      .Op("SliderMetallic", &Garage::SliderMetallic)
      .Op("SliderSmoothness", &Garage::SliderSmoothness)
      .Op("FrontSuspension", &Garage::FrontSuspension)
      .Op("RearSuspension", &Garage::RearSuspension)
      .Op("FrontCamber", &Garage::FrontCamber)
      .Op("RearCamber", &Garage::RearCamber);
}

}  // namespace game
