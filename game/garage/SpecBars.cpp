/*
 * Fills the car's sheet once, on waking, by reading four numbers out of the template's JSON and
 * putting each on a bar and a label. The lookup throws instead of falling back to a default, so a
 * template lacking a figure stops the sheet at that row.
 */
#include "game/garage/SpecBars.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Fields.h"
#include "engine/scene/SceneError.h"

namespace game {

namespace {

// The bar gets the exact value while the label rounds it: a mass of 1249.6 reads "1250 kg".
void ShowFigure(const engine::Ref<engine::Slider>& bar, const engine::Ref<engine::Text>& label,
                float value, const char* format) {
  bar->SetValueWithoutNotify(value);
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  label->SetText(text);
}

}  // namespace

float SpecBars::Figure(const engine::Prefab& prefab, const std::string& type,
                       const std::string& field) {
  // A root without components yields a null value of size 0, so the loop is skipped and the last
  // throw reports it.
  const nlohmann::json& components = prefab.RootObject().value("components", nlohmann::json());
  for (size_t i = 0; i < components.size(); ++i) {
    const nlohmann::json& component = components[i];
    // The first component of the type decides; a later one of the same type is not looked at. The
    // index goes into the error's path, such as /objects/0/components/2.
    if (component.value("type", "") != type) continue;
    const auto found = component.find(field);
    if (found == component.end() || !found->is_number()) {
      throw engine::SceneError(prefab.File(), "/objects/0/components/" + std::to_string(i),
                               "the garage shows the car's " + field + ": set it as a number");
    }
    return found->get<float>();
  }
  throw engine::SceneError(
      prefab.File(), "/objects/0/components",
      "the garage shows the car's " + type + "." + field + ": the car has no " + type);
}

void SpecBars::Awake() {
  const engine::Prefab& template_ = *car;
  ShowFigure(Power, PowerValue, Figure(template_, "CarController", "power"), "%.0f kW");
  ShowFigure(Mass, MassValue, Figure(template_, "Rigidbody", "mass"), "%.0f kg");
  ShowFigure(Grip, GripValue, Figure(template_, "CarController", "grip"), "%.2f");
  ShowFigure(TopSpeed, TopSpeedValue, Figure(template_, "CarController", "maxSpeed"), "%.0f km/h");
}

void SpecBars::Reflect(engine::TypeBuilder<SpecBars>& b) {
  engine::Field(b, "car", &SpecBars::car);
  engine::Field(b, "Power", &SpecBars::Power);
  engine::Field(b, "PowerValue", &SpecBars::PowerValue);
  engine::Field(b, "Mass", &SpecBars::Mass);
  engine::Field(b, "MassValue", &SpecBars::MassValue);
  engine::Field(b, "Grip", &SpecBars::Grip);
  engine::Field(b, "GripValue", &SpecBars::GripValue);
  engine::Field(b, "TopSpeed", &SpecBars::TopSpeed);
  engine::Field(b, "TopSpeedValue", &SpecBars::TopSpeedValue);
}

}  // namespace game
