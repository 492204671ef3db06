/*
 * Checks how a car takes on the look saved by the garage: its body material, with or without the
 * decal, and the one spoiler model shown from its set. Each test writes the saved keys before
 * loading a scene built in code, because the components pick their look from those keys as the
 * scene comes up. Garage::PlayerNo and Spoiler::instance are static and shared between scenes, so
 * the order of loading and unloading matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/BodyMaterial.h"
#include "game/garage/Garage.h"
#include "game/garage/Spoiler.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct DecalCase {
  const char* name;
  int decal;
  int player;
  int playerNo;
  bool wearsDecal;
};

void PrintTo(const DecalCase& c, std::ostream* os) {
  *os << c.name;
}

class CarBodyInPlay : public ::testing::TestWithParam<DecalCase> {
 protected:
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    // The current car is static and would carry over into the next case.
    Garage::PlayerNo = 0;
  }
  engine::Engine engine_;
};

// Two conditions must hold: the decal key is 1 and the saved player equals the current car. Saved
// car 2 against current car 3 stays plain, and so does a fresh store, where both cars are 0 but
// the decal key is 0 too.
TEST_P(CarBodyInPlay, WearsItsDecalOnlyWhenTheGarageLeftItOnForThisCar) {
  const DecalCase& c = GetParam();
  engine::Prefs::SetInt("decal", c.decal);
  engine::Prefs::SetInt("player", c.player);
  Garage::PlayerNo = c.playerNo;
  auto plain = std::make_shared<engine::Material>();
  auto decal = std::make_shared<engine::Material>();
  engine::MeshRenderer* renderer = nullptr;
  engine_.Scenes().RegisterBuilder("Level", [&](engine::Scene& scene) {
    engine::GameObject& body = scene.CreateObject("Body");
    renderer = &body.AddComponent<engine::MeshRenderer>();
    auto& look = body.AddComponent<BodyMaterial>();
    look.BodyColor = plain;
    look.BodyDecal = decal;
  });
  ASSERT_TRUE(engine_.Scenes().LoadNow("Level"));
  engine_.Frame(kFrame);
  // The materials are told apart by address, as both are default-made.
  EXPECT_EQ(renderer->sharedMaterial().TryGet(), c.wearsDecal ? decal.get() : plain.get());
}

INSTANTIATE_TEST_SUITE_P(Keys, CarBodyInPlay,
                         ::testing::Values(DecalCase{"ChosenOnThisCar", 1, 2, 2, true},
                                           DecalCase{"ChosenOnAnotherCar", 1, 2, 3, false},
                                           DecalCase{"TakenOff", 0, 2, 2, false},
                                           DecalCase{"FreshStoreOnCarZero", 0, 0, 0, false},
                                           DecalCase{"OnCarZero", 1, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SpoilerSet : public ::testing::Test {
 protected:
  void TearDown() override { engine_.Scenes().UnloadAll(); }

  // A car whose set has `count` hidden spoiler models.
  Spoiler& AddCar(engine::Scene& scene, const std::string& name, int count) {
    engine::GameObject& set = scene.CreateObject(name);
    std::vector<engine::GameObject*> models;
    for (int i = 0; i < count; ++i) {
      engine::GameObject& model = scene.CreateObject("Spoiler" + std::to_string(i), &set);
      // Hidden from the start, so a model found visible later was switched on by the component.
      model.SetActive(false);
      models.push_back(&model);
    }
    // Switched off while the component is added and its list filled, then on again, so that
    // activation finds the complete list.
    set.SetActive(false);
    auto& spoiler = set.AddComponent<Spoiler>();
    for (engine::GameObject* model : models) spoiler.spoilers.push_back(model);
    set.SetActive(true);
    return spoiler;
  }

  engine::Engine engine_;
};

TEST_F(SpoilerSet, ShowsTheSavedSpoilerAndTheFirstSetStaysRegisteredUntilItsSceneGoes) {
  engine::Prefs::SetInt("SpoilerNo", 2);
  Spoiler* first = nullptr;
  Spoiler* second = nullptr;
  engine_.Scenes().RegisterBuilder("Menu", [&](engine::Scene& scene) {
    first = &AddCar(scene, "CarA", 4);
    second = &AddCar(scene, "CarB", 4);
  });
  ASSERT_TRUE(engine_.Scenes().LoadNow("Menu"));
  // Both sets read the same saved number, so each shows model 2 and hides the other three.
  for (Spoiler* set : {first, second}) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set->spoilers[i]->activeSelf(), i == 2) << i;
  }
  EXPECT_EQ(Spoiler::instance.TryGet(), first);

  // The first two pointers belong to the Menu scene, so after the next load the checks use inPlay
  // alone. Its set takes over the registration once the earlier one has gone.
  engine::Prefs::SetInt("SpoilerNo", 0);
  Spoiler* inPlay = nullptr;
  engine_.Scenes().RegisterBuilder(
      "Level", [&](engine::Scene& scene) { inPlay = &AddCar(scene, "Car", 3); });
  ASSERT_TRUE(engine_.Scenes().LoadNow("Level"));
  engine_.Frame(kFrame);
  EXPECT_EQ(Spoiler::instance.TryGet(), inPlay);
  EXPECT_TRUE(inPlay->spoilers[0]->activeSelf());
  EXPECT_FALSE(inPlay->spoilers[1]->activeSelf());
}

}  // namespace
}  // namespace game
