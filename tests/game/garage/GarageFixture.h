#pragma once

#include <string>

#include "engine/assets/Material.h"
#include "engine/core/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/Garage.h"
#include "tests/game/menu/MenuFixture.h"

namespace game::testing {

// The shipped menu scene with its garage panel on screen; the player presses its buttons.
class GarageFixture : public MenuFixture {
 protected:
  static constexpr const char* kPanel = "Canvas/Garage/";

  void OpenGarage() {
    OpenMenu();
    ShowOnly("Garage");
    garage_ = scene().FindComponent<Garage>();
    ASSERT_NE(garage_, nullptr);
  }

  void PressIn(const std::string& path) { Press(kPanel + path); }
  bool ShownIn(const std::string& path) { return Object(kPanel + path).activeInHierarchy(); }
  std::string TextIn(const std::string& path) { return TextOf(kPanel + path); }
  static int Cash() { return engine::Prefs::GetInt("Cash"); }
  static void SetCash(int cash) { engine::Prefs::SetInt("Cash", cash); }
  static int Pref(const std::string& key) { return engine::Prefs::GetInt(key); }

  // The material the showroom car's body is drawn with.
  const engine::Material* BodyOf(int car) {
    return Object("Showroom/Car" + std::to_string(car) + "/Body")
        .GetComponent<engine::MeshRenderer>()
        ->sharedMaterial()
        .TryGet();
  }

  Garage* garage_ = nullptr;
};

}  // namespace game::testing
