#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneFile.h"
#include "game/rules/RulesComponents.h"
#include "game/rules/TrafficLight.h"
#include "game/school/SchoolComponents.h"
#include "tests/game/rules/RoadFixture.h"

namespace game::testing {
namespace {

using State = TrafficLight::TrafficLightState;

constexpr engine::Vec3 kInZone{0.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kPastTheLine{0.0f, 0.0f, 40.0f};

// What a set of three lamps shows: "R", "RY", "G", "Y", or "-" when all are dark.
std::string Aspect(bool redOn, bool yellowOn, bool greenOn) {
  std::string aspect;
  if (redOn) aspect += "R";
  if (yellowOn) aspect += "Y";
  if (greenOn) aspect += "G";
  return aspect.empty() ? "-" : aspect;
}

std::string NameOf(State state) {
  switch (state) {
    case State::Red:
      return "R";
    case State::RedYellow:
      return "RY";
    case State::Green:
      return "G";
    case State::Yellow:
      return "Y";
  }
  return "?";
}

// A traffic light over a zone at the origin, with its halos, its on-screen panel, lens
// materials (glowing in the scene, as an author may leave them) seen through two renderers
// each, and verdict objects worth +1000 and -500.
class TrafficLightRun : public RoadFixture {
 protected:
  void Build(engine::Scene& scene) override {
    for (auto* lens : {&red_, &yellow_, &green_}) {
      *lens = std::make_shared<engine::Material>();
      (*lens)->EnableKeyword("_EMISSION");
    }
    engine::GameObject& zone = MakeZone(scene, "Light", kInZone);
    light_ = &zone.AddComponent<TrafficLight>();
    light_->redHaloObject = scene.CreateObject("RedHalo", &zone);
    light_->yellowHaloObject = scene.CreateObject("YellowHalo", &zone);
    light_->greenHaloObject = scene.CreateObject("GreenHalo", &zone);
    engine::GameObject& panel = scene.CreateObject("UiLight");
    panel.SetActive(false);
    light_->UiLight = panel;
    light_->UiRed = scene.CreateObject("Red", &panel);
    light_->UiYellow = scene.CreateObject("Yellow", &panel);
    light_->UiGreen = scene.CreateObject("Green", &panel);
    light_->RuleFollowed = MakeVerdict(scene, "Followed", 1000);
    light_->RuleBroken = MakeVerdict(scene, "Broken", -500);
    light_->red = red_;
    light_->yellow = yellow_;
    light_->green = green_;
    // This light's lenses and those of the light across the junction share the materials.
    for (const char* side : {"Near", "Far"}) {
      engine::GameObject& lenses = scene.CreateObject(std::string(side) + "Lenses");
      for (auto* lens : {&red_, &yellow_, &green_}) {
        scene.CreateObject("Lens", &lenses)
            .AddComponent<engine::MeshRenderer>()
            .SetSharedMaterial(*lens);
      }
    }
    if (configure_) configure_(scene, *light_);
  }

  std::string Halos() const {
    return Aspect(light_->redHaloObject->activeSelf(), light_->yellowHaloObject->activeSelf(),
                  light_->greenHaloObject->activeSelf());
  }
  // The on-screen panel; "hidden" while the panel itself is.
  std::string Panel() const {
    if (!light_->UiLight->activeSelf()) return "hidden";
    return Aspect(light_->UiRed->activeSelf(), light_->UiYellow->activeSelf(),
                  light_->UiGreen->activeSelf());
  }
  // What the lenses of one side show, read through their renderers.
  std::string Lenses(const std::string& side) {
    engine::GameObject& lenses = *scene().Find(side + "Lenses");
    auto glows = [&lenses](int i) {
      return lenses.GetChild(i)
          .GetComponent<engine::MeshRenderer>()
          ->sharedMaterial()
          ->IsKeywordEnabled("_EMISSION");
    };
    return Aspect(glows(0), glows(1), glows(2));
  }
  // While the car waits, every part of the light agrees with its state.
  void ExpectShowing(const std::string& aspect) {
    EXPECT_EQ(NameOf(light_->state()), aspect);
    EXPECT_EQ(Halos(), aspect);
    EXPECT_EQ(Panel(), aspect);
    EXPECT_EQ(Lenses("Near"), aspect);
    EXPECT_EQ(Lenses("Far"), aspect);
  }
  // Away from the car only the halos show the frozen aspect.
  void ExpectFrozenOn(const std::string& aspect) {
    EXPECT_EQ(NameOf(light_->state()), aspect);
    EXPECT_EQ(Halos(), aspect);
    EXPECT_EQ(Panel(), "hidden");
    EXPECT_EQ(Lenses("Near"), "-");
  }
  std::string Verdicts() const {
    return std::string(light_->RuleFollowed->activeSelf() ? "followed" : "") +
           (light_->RuleBroken->activeSelf() ? "broken" : "");
  }

  std::function<void(engine::Scene&, TrafficLight&)> configure_;
  std::shared_ptr<engine::Material> red_, yellow_, green_;
  TrafficLight* light_ = nullptr;
};

TEST_F(TrafficLightRun, StartsOnRedWithDarkLensesAndWaitsForTheCar) {
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  ExpectFrozenOn("R");
  EXPECT_EQ(light_->timeLeft(), 10.0f);
  Run(60.0);  // nobody comes
  ExpectFrozenOn("R");
  EXPECT_EQ(light_->timeLeft(), 10.0f);
  EXPECT_EQ(Verdicts(), "");
}

TEST_F(TrafficLightRun, AWaitingCarSeesTheWholeRingWithTheDefaultTimes) {
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  MoveCar(kInZone);
  struct Moment {
    double at;  // seconds since the car entered
    const char* aspect;
  };
  // Green after 12 s in the zone; yellow from 27 to 29 s; then red again for 10 s.
  const std::vector<Moment> moments = {{0.1, "R"},  {9.9, "R"},  {10.1, "RY"}, {11.9, "RY"},
                                       {12.1, "G"}, {26.9, "G"}, {27.1, "Y"},  {28.9, "Y"},
                                       {29.1, "R"}, {38.9, "R"}, {39.1, "RY"}, {41.1, "G"}};
  double now = 0.0;
  for (const Moment& moment : moments) {
    SCOPED_TRACE("at " + std::to_string(moment.at) + " s");
    Run(moment.at - now);
    now = moment.at;
    ExpectShowing(moment.aspect);
  }
  EXPECT_EQ(Verdicts(), "");
}

// How long the car waits in the zone on its first visit, and the verdict it gets for leaving.
struct LeavingCase {
  const char* name;
  double waited;
  const char* aspect;
  const char* verdict;
  int reward;
  int fine;
};

void PrintTo(const LeavingCase& c, std::ostream* out) {
  *out << c.name;
}

class TrafficLightLeaving : public TrafficLightRun,
                            public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(TrafficLightLeaving, OnlyGreenFollowsTheRuleAndTheVerdictShowsFor2Seconds) {
  const LeavingCase& c = GetParam();
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  MoveCar(kInZone);
  Run(c.waited);
  MoveCar(kPastTheLine);
  Frames(1);
  ExpectFrozenOn(c.aspect);
  EXPECT_EQ(Verdicts(), c.verdict);
  EXPECT_EQ(manager_->reward, c.reward);
  EXPECT_EQ(manager_->fine, c.fine);
  Run(1.9);
  EXPECT_EQ(Verdicts(), c.verdict);
  Run(0.2);
  EXPECT_EQ(Verdicts(), "");
  EXPECT_EQ(manager_->reward, c.reward);  // booked once
}

INSTANTIATE_TEST_SUITE_P(
    Aspects, TrafficLightLeaving,
    ::testing::Values(LeavingCase{"StraightThroughOnRed", 0.1, "R", "broken", 0, -500},
                      LeavingCase{"OnRedAndYellow", 11.0, "RY", "broken", 0, -500},
                      LeavingCase{"OnGreen", 13.0, "G", "followed", 1000, 0},
                      LeavingCase{"OnYellow", 28.0, "Y", "broken", 0, -500},
                      LeavingCase{"OnRedAgain", 30.0, "R", "broken", 0, -500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficLightRun, ACarThatComesBackFindsTheLightWhereItLeftIt) {
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  MoveCar(kInZone);
  Run(13.0);  // 1 s into green, 14 s of it left
  MoveCar(kPastTheLine);
  Frames(1);
  const float left = light_->timeLeft();
  EXPECT_NEAR(left, 14.0f, 0.05f);
  Run(20.0);
  ExpectFrozenOn("G");
  EXPECT_EQ(light_->timeLeft(), left);

  MoveCar(kInZone);
  Run(left - 0.1);
  ExpectShowing("G");
  Run(0.2);
  ExpectShowing("Y");
  EXPECT_EQ(manager_->reward, 1000);
}

TEST_F(TrafficLightRun, SlowMotionStretchesEveryPhaseAndTheVerdictWait) {
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  engine::Time::SetTimeScale(0.5f);
  MoveCar(kInZone);
  Run(19.9);
  ExpectShowing("R");
  Run(0.2);
  ExpectShowing("RY");
  Run(3.8);  // 23.9 s
  ExpectShowing("RY");
  Run(0.2);
  ExpectShowing("G");

  MoveCar(kPastTheLine);
  Frames(2);  // a physics step comes every other frame at half speed
  EXPECT_EQ(Verdicts(), "followed");
  Run(3.8);
  EXPECT_EQ(Verdicts(), "followed");
  Run(0.3);
  EXPECT_EQ(Verdicts(), "");
}

TEST_F(TrafficLightRun, APausedGameHoldsTheLight) {
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  MoveCar(kInZone);
  Run(5.0);
  const float left = light_->timeLeft();
  engine::Time::SetTimeScale(0.0f);
  Run(30.0);
  EXPECT_EQ(light_->state(), State::Red);
  EXPECT_EQ(light_->timeLeft(), left);
  engine::Time::SetTimeScale(1.0f);
  Run(left + 0.1f);
  ExpectShowing("RY");
}

TEST_F(TrafficLightRun, ASecondExitWithin2SecondsHasItsVerdictCutShortByTheFirstWait) {
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  MoveCar(kInZone);
  Run(11.9);  // red and yellow, with 0.1 s of it left
  MoveCar(kPastTheLine);
  Frames(1);
  EXPECT_EQ(Verdicts(), "broken");

  Run(0.5);  // back in: green comes within a few frames
  MoveCar(kInZone);
  Run(0.5);
  ExpectShowing("G");
  MoveCar(kPastTheLine);
  Frames(1);
  EXPECT_EQ(Verdicts(), "followedbroken");
  EXPECT_EQ(manager_->reward, 1000);
  EXPECT_EQ(manager_->fine, -500);

  // The first exit was about 1 s before the second: its wait ends first and clears both.
  Run(0.85);
  EXPECT_EQ(Verdicts(), "followedbroken");
  Run(0.2);
  EXPECT_EQ(Verdicts(), "");
  // The second wait ends a second later, on verdicts already hidden.
  Run(1.0);
  EXPECT_EQ(Verdicts(), "");
}

TEST_F(TrafficLightRun, APhaseOfZeroSecondsLastsOneFrame) {
  configure_ = [](engine::Scene&, TrafficLight& light) {
    light.redTime = 0.0f;
    light.yellowTime = 0.0f;
  };
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  MoveCar(kInZone);
  Frames(1);
  EXPECT_EQ(light_->state(), State::RedYellow);
  Frames(1);
  EXPECT_EQ(light_->state(), State::Green);
  EXPECT_EQ(light_->timeLeft(), 15.0f);
}

TEST_F(TrafficLightRun, TrafficInTheZoneSetsNothingOff) {
  engine::GameObject* taxi = nullptr;
  configure_ = [&](engine::Scene& scene, TrafficLight&) {
    taxi = &MakeCar(scene, "Taxi", "Untagged");
  };
  Load();
  Frames(2);  // the light sets itself to red on its second frame
  taxi->transform().SetPosition(kInZone);
  Run(15.0);
  ExpectFrozenOn("R");
  EXPECT_EQ(light_->timeLeft(), 10.0f);
  taxi->transform().SetPosition(kPastTheLine);
  Run(0.5);
  EXPECT_EQ(Verdicts(), "");
}

TEST(TrafficLightSceneData, ALightLaidOutInAFileJudgesTheCar) {
  engine::Log::SetEcho(false);
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  RegisterSchoolComponents();
  RegisterRulesComponents();
  for (const char* name : {"TestRedLens", "TestYellowLens", "TestGreenLens"}) {
    engine::Assets::Add<engine::Material>(name, std::make_shared<engine::Material>());
  }
  engine::Engine engine;
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  engine.Scenes().RegisterBuilder("Junction", [](engine::Scene& scene) {
    engine::SceneFile::Load(scene, DRIVETOWN_FIXTURES "/run/traffic_light.json");
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Junction"));
  engine::Scene& scene = *engine.ActiveScene();
  GameManager::Instance =
      engine::Ref<GameManager>(scene.Find("GameManager")->GetComponent<GameManager>());
  auto& light = *scene.FindComponent<TrafficLight>();
  EXPECT_EQ(light.redTime, 4.0f);
  EXPECT_EQ(light.yellowTime, 1.0f);
  EXPECT_EQ(light.greenTime, 6.0f);

  engine::GameObject& car = *scene.Find("Car");
  car.transform().SetPosition({0, 0, 0});
  engine.RunFor(5.1, 0.02);
  EXPECT_TRUE(scene.Find("Junction/Panel/Green")->activeSelf());
  EXPECT_TRUE(
      engine::Assets::Find<engine::Material>("TestGreenLens")->IsKeywordEnabled("_EMISSION"));
  car.transform().SetPosition({0, 0, 40});
  engine.RunFrames(1, 0.02);
  EXPECT_TRUE(scene.Find("Verdicts/Followed")->activeSelf());
  EXPECT_EQ(GameManager::Instance->reward, 750);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace game::testing
