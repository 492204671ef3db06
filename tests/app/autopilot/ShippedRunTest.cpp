#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/rules/GreenLight.h"
#include "game/rules/RedLight.h"
#include "game/rules/TrafficLight.h"
#include "game/school/ArrowFace.h"
#include "game/school/Checkpoint.h"
#include "game/school/FinishPoint.h"
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/Player.h"
#include "game/settings/MusicManager.h"
#include "packages/ads/CallLog.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// The shipped Driving School scene, played as a person would: buttons pressed through the
// interface, the car put where a test needs it.
class ShippedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    InstallGame(engine_, Options{});
    driver_ = std::make_unique<engine::UiDriver>(engine_, kFrame);
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }

  void Open(int level) {
    game::MainMenuSelections::LevelNo = level;
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine_.RunFrames(2, kFrame);
    ads::CallLog::Clear();
  }
  void Seconds(double seconds) { engine_.RunFor(seconds, kFrame); }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  GameObject& Object(const std::string& path) {
    GameObject* object = scene().Find(path);
    if (object == nullptr) throw std::runtime_error("no object \"" + path + "\" in the scene");
    return *object;
  }
  GameObject& LevelObject(int level, const std::string& name) {
    return Object("Levels/Level" + std::to_string(level) + "/" + name);
  }
  game::GameManager& manager() { return *game::GameManager::Instance; }
  game::Player& car() { return *game::Player::Instance; }
  engine::Rigidbody& body() { return *car().rb; }
  Vec3 CarAt() { return car().transform().position(); }

  // The engine-start prompt's button, then the 2 s until the controls come.
  void StartEngine() { driver_->ClickObject(Object("Canvas/EngineStart/Card/Start")); }
  void HoldGas() { driver_->Press(engine::UiDriver::CenterOf(Gas())); }
  GameObject& Gas() { return Object("Canvas/Controls/Pedals/Gas"); }
  // Puts the car, at rest, into a zone and lets the physics notice it.
  void PutCarInto(const GameObject& zone) {
    body().SetVelocity({});
    car().transform().SetPosition(zone.transform().position());
    engine_.RunFrames(2, kFrame);
  }
  // An empty health bar, as after the fifth crash or a drive into the river.
  void EmptyHealth() { game::HealthBar::health = 0; }
  int Interstitials() {
    int count = 0;
    for (const std::string& call : ads::CallLog::Calls()) count += call == "ShowInterstitial";
    return count;
  }

  engine::Engine engine_;
  std::unique_ptr<engine::UiDriver> driver_;
};

// How a run ends with the accelerator held down, and the drag the car must keep.
struct HeldEnding {
  const char* name;
  bool finish;  // reaching the finish, or failing
  float drag;
};

void PrintTo(const HeldEnding& ending, std::ostream* out) {
  *out << ending.name;
}

class EndingWithGasHeld : public ShippedRun, public ::testing::WithParamInterface<HeldEnding> {};

TEST_P(EndingWithGasHeld, TheHiddenPedalLeavesTheCarItsDragAndTheCarStops) {
  const HeldEnding ending = GetParam();
  Open(1);
  StartEngine();
  Seconds(2.5);
  ASSERT_TRUE(Gas().activeInHierarchy());
  HoldGas();
  Seconds(3.0);
  ASSERT_GT(body().velocity().Magnitude(), 5.0f) << "the car should be under way";
  const Vec3 before = CarAt();
  if (ending.finish) {
    GameObject& finish = LevelObject(1, "Finish");
    finish.SetActive(true);
    car().transform().SetPosition(finish.transform().position());
    engine_.RunFrames(2, kFrame);
  } else {
    EmptyHealth();
    engine_.RunFrames(2, kFrame);
  }
  ASSERT_FALSE(Object("Canvas/Controls").activeSelf());
  Seconds(3.0);
  EXPECT_FLOAT_EQ(body().drag(), ending.drag);
  EXPECT_LT(body().velocity().Magnitude(), 0.3f);
  if (!ending.finish) {
    EXPECT_LT(Vec3::Distance(before, CarAt()), 5.0f) << "the failed car rolled on";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingWithGasHeld,
                         ::testing::Values(HeldEnding{"Fails", false, 5.0f},
                                           HeldEnding{"Finishes", true, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every lesson's finish reached at town speed with the accelerator down: the car is drawn into
// the finish's pose and stands there.
class FastFinish : public ShippedRun, public ::testing::WithParamInterface<int> {};

TEST_P(FastFinish, TheCarStandsInThePose) {
  const int level = GetParam();
  Open(level);
  StartEngine();
  Seconds(2.5);
  HoldGas();
  GameObject& finish = LevelObject(level, "Finish");
  finish.SetActive(true);
  const engine::Transform& at = finish.transform();
  const Vec3 ahead = at.Forward();
  car().transform().SetPosition(at.position() - ahead * 10.0f + Vec3{0.0f, 0.3f, 0.0f});
  car().transform().SetRotation(at.rotation());
  body().SetVelocity(ahead * 16.0f);
  Seconds(1.5);
  ASSERT_FALSE(Object("Canvas/Controls").activeSelf()) << "the finish was not reached";
  Seconds(2.5);
  const engine::Transform& pose = finish.GetComponent<game::FinishPoint>()->POS.Get();
  const Vec3 wanted{pose.position().x, CarAt().y, at.position().z};
  EXPECT_LT(body().velocity().Magnitude(), 0.3f);
  EXPECT_LT(Vec3::Distance(CarAt(), wanted), 0.5f);
  const Vec3 stood = CarAt();
  Seconds(5.0);
  EXPECT_LT(Vec3::Distance(CarAt(), stood), 0.1f) << "it rolled on";
}

INSTANTIATE_TEST_SUITE_P(Lessons, FastFinish, ::testing::Range(0, 6));

// The engine started less than 2 s before a failure: the controls stay away, and the failure
// sequence runs once, with one break and one interstitial.
TEST_F(ShippedRun, ARunFailsOnceEvenWhenTheEngineWasStartedJustBefore) {
  Open(1);
  StartEngine();
  Seconds(1.0);
  EmptyHealth();
  Seconds(10.0);
  EXPECT_FALSE(Object("Canvas/Controls").activeSelf());
  EXPECT_TRUE(manager().FailPanel->activeSelf());
  EXPECT_FALSE(manager().CommercialBreak->activeSelf());
  EXPECT_EQ(Interstitials(), 1);
}

// The seat-belt button pressed while the check's fine shows books nothing more.
TEST_F(ShippedRun, TheBeltFastenedDuringItsFineEarnsNothing) {
  Open(1);
  StartEngine();
  Seconds(2.5);
  PutCarInto(LevelObject(1, "SeatBelt"));
  ASSERT_TRUE(manager().SeatbeltFine->activeSelf());
  driver_->ClickObject(Object("Canvas/Controls/Dashboard/Seatbelt"));
  Seconds(3.0);
  EXPECT_EQ(manager().fine, -500);
  EXPECT_EQ(manager().reward, 0);
  EXPECT_FALSE(manager().SeatbeltReward->activeSelf());
}

// The seat-belt button shows the belt on once it is, whether the driver fastened it or the
// check did after its fine, and not before.
TEST_F(ShippedRun, TheSeatBeltButtonShowsTheBeltOn) {
  for (const bool byTheCheck : {false, true}) {
    Open(1);
    StartEngine();
    Seconds(2.5);
    auto label = [&] {
      return Object("Canvas/Controls/Dashboard/Seatbelt/Label")
          .GetComponent<engine::Text>()
          ->text();
    };
    EXPECT_EQ(label(), "Seat belt") << "before the belt, by the check " << byTheCheck;
    if (byTheCheck) {
      PutCarInto(LevelObject(1, "SeatBelt"));
      Seconds(3.0);
    } else {
      driver_->ClickObject(Object("Canvas/Controls/Dashboard/Seatbelt"));
      Seconds(0.1);
    }
    EXPECT_EQ(label(), "Belt on") << "by the check " << byTheCheck;
  }
}

// A failed run cannot finish, and a finish reached twice runs its sequence once: one notice,
// one interstitial, the cash booked once.
TEST_F(ShippedRun, AFailedRunNeverFinishes) {
  Open(1);
  StartEngine();
  Seconds(2.5);
  EmptyHealth();
  Seconds(1.0);
  GameObject& finish = LevelObject(1, "Finish");
  finish.SetActive(true);
  PutCarInto(finish);
  Seconds(12.0);
  EXPECT_TRUE(manager().FailPanel->activeSelf());
  EXPECT_FALSE(manager().CompletePanel->activeSelf());
  EXPECT_EQ(Interstitials(), 1) << "the failure's only";
  EXPECT_EQ(engine::Prefs::GetInt(game::keys::Family(game::keys::kLevels, 1)), 0);
  EXPECT_TRUE(Object("Levels/Level1/Arrow").activeSelf()) << "the finish left the arrow alone";
}

TEST_F(ShippedRun, TheFinishActsOncePerRun) {
  Open(1);
  engine::Prefs::SetInt(game::keys::kCash, 0);
  GameObject& finish = LevelObject(1, "Finish");
  finish.SetActive(true);
  PutCarInto(finish);
  Seconds(2.0);
  // Out of the finish and in again.
  car().transform().SetPosition(finish.transform().position() + Vec3{0, 0, 12});
  engine_.RunFrames(2, kFrame);
  PutCarInto(finish);
  Seconds(14.0);
  EXPECT_TRUE(manager().CompletePanel->activeSelf());
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(engine::Prefs::GetInt(game::keys::kCash), manager().LevelReward[1]);
}

// Through the first checkpoint and on through the second within 2 s, then back into the
// first: the arrow stays on the live goal, not on the second checkpoint that is about to go.
TEST_F(ShippedRun, APassedCheckpointDrivenThroughAgainLeavesTheArrowOnTheLiveGoal) {
  Open(1);
  GameObject& first = LevelObject(1, "Checkpoint1");
  GameObject& second = LevelObject(1, "Checkpoint2");
  PutCarInto(first);
  ASSERT_TRUE(second.activeSelf());
  PutCarInto(second);
  engine::Transform* live = game::ArrowFace::Instance->cam.TryGet();
  ASSERT_NE(live, &second.transform());
  PutCarInto(first);
  EXPECT_EQ(game::ArrowFace::Instance->cam.TryGet(), live);
}

// Every checkpoint of every level sounds when it is passed.
TEST_F(ShippedRun, EveryCheckpointHasItsSound) {
  Open(2);
  for (game::Checkpoint* checkpoint : scene().FindComponents<game::Checkpoint>(true)) {
    ASSERT_TRUE(checkpoint->sound.IsAlive()) << checkpoint->gameObject().Path();
    EXPECT_NE(checkpoint->sound->clip().TryGet(), nullptr)
        << checkpoint->gameObject().Path() << " is silent";
  }
  PutCarInto(LevelObject(2, "Checkpoint1"));
  EXPECT_TRUE(LevelObject(2, "Checkpoint1").GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_FALSE(engine::Log::Saw("without a clip", engine::LogLevel::Warning));
}

// The game paused during the tutorial's slow motion stays paused when the slow motion ends.
TEST_F(ShippedRun, TheTutorialsSlowMotionEndingLeavesAPausedGamePaused) {
  Open(0);
  PutCarInto(LevelObject(0, "TutorialZone1"));
  ASSERT_EQ(engine::Time::TimeScale(), 0.25f);
  driver_->ClickObject(Object("Canvas/Controls/Pause"));
  ASSERT_TRUE(manager().PausePanel->activeSelf());
  Seconds(3.0);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(manager().PausePanel->activeSelf());
  driver_->ClickObject(Object("Canvas/PausePanel/Card/Resume"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The music player's pause holds the track wherever it is: after any pause the first track
// plays out in full, and only then does the next one start.
class MusicPause : public ShippedRun, public ::testing::WithParamInterface<double> {};

TEST_P(MusicPause, TheTrackPlaysOutInFullAfterThePause) {
  Open(1);
  game::MusicManager& music = *game::MusicManager::instance;
  engine::AudioSource& source = *music.gameObject().GetComponent<engine::AudioSource>();
  const double length = source.clip()->length();
  const double pause = GetParam() < 0 ? length + 5.0 : GetParam();
  Seconds(5.0);
  music.PauseUnpauseTrack();
  Seconds(pause);
  ASSERT_EQ(music.currentTrack(), 0);
  music.PauseUnpauseTrack();
  Seconds(length - 5.0 - 1.0);
  EXPECT_EQ(music.currentTrack(), 0) << "the track was cut short";
  EXPECT_TRUE(source.isPlaying());
  Seconds(2.0);
  EXPECT_EQ(music.currentTrack(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pauses, MusicPause, ::testing::Values(20.0, -1.0), [](const auto& info) {
  return std::string(info.param < 0 ? "LongerThanTheRest" : "Of20s");
});

// The progress bar of the level's music runs its whole length over a track.
TEST_F(ShippedRun, TheMusicProgressBarIsFullAtTheEndOfATrack) {
  Open(1);
  game::MusicManager& music = *game::MusicManager::instance;
  engine::AudioSource& source = *music.gameObject().GetComponent<engine::AudioSource>();
  engine::Slider& bar = *music.songProgressSlider;
  const double length = source.clip()->length();
  Seconds(length / 2.0);
  EXPECT_NEAR(bar.normalizedValue(), 0.5f, 0.02f);
  Seconds(length / 2.0 - 0.05);
  ASSERT_EQ(music.currentTrack(), 0);
  EXPECT_GT(bar.normalizedValue(), 0.98f);
}

// The lens of `colour` that the town draws nearest to `near`, for the drivers of one approach.
engine::MeshRenderer* TownLens(engine::Scene& scene, const std::string& colour, Vec3 near) {
  engine::MeshRenderer* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (engine::MeshRenderer* renderer : scene.FindComponents<engine::MeshRenderer>(true)) {
    const GameObject& lens = renderer->gameObject();
    const GameObject* light = lens.parent();
    if (lens.Name() != colour || light == nullptr || light->Name().rfind("Light ", 0) != 0)
      continue;
    const float distance = Vec3::Distance(lens.transform().position(), near);
    if (distance < best) {
      best = distance;
      nearest = renderer;
    }
  }
  return nearest;
}

// Every light of every level: its halos sit on the lenses of the light the town put at its
// line, those lenses are drawn with the light's own materials, and a car that drives into
// the zone on red sees the red lens glow bright red.
TEST_F(ShippedRun, EachLightsHalosSitOnItsLensesWhichGlowInTheirColour) {
  struct Lamp {
    const char* colour;
    engine::Ref<engine::Material> game::TrafficLight::*material;
  };
  const Lamp lamps[] = {{"Red", &game::TrafficLight::red},
                        {"Yellow", &game::TrafficLight::yellow},
                        {"Green", &game::TrafficLight::green}};
  int lights = 0;
  for (int level = 0; level < 6; ++level) {
    Open(level);
    for (game::TrafficLight* light : scene().FindComponents<game::TrafficLight>()) {
      ++lights;
      const std::string path = light->gameObject().Path();
      for (const Lamp& lamp : lamps) {
        const Vec3 halo = Object(path + "/Halos/" + lamp.colour).transform().position();
        engine::MeshRenderer* lens = TownLens(scene(), lamp.colour, halo);
        ASSERT_NE(lens, nullptr);
        EXPECT_LT(Vec3::Distance(lens->gameObject().transform().position(), halo), 0.1f)
            << path << " " << lamp.colour;
        EXPECT_EQ(lens->sharedMaterial().TryGet(), (light->*lamp.material).TryGet())
            << path << " " << lamp.colour;
      }
    }
  }
  EXPECT_GE(lights, 6) << "every level has a light";

  Open(1);
  auto& light = *LevelObject(1, "LightJunction3_3").GetComponent<game::TrafficLight>();
  PutCarInto(light.gameObject());
  ASSERT_EQ(light.state(), game::TrafficLight::TrafficLightState::Red);
  const engine::Material& red = *light.red;
  EXPECT_TRUE(red.IsKeywordEnabled("_EMISSION"));
  EXPECT_GT(red.emissionColor().r, 0.9f);
  EXPECT_LT(red.emissionColor().g, 0.3f);
  EXPECT_FALSE(light.green->IsKeywordEnabled("_EMISSION"));
  for (const Lamp& lamp : lamps) {
    const engine::Color glow = (light.*lamp.material)->emissionColor();
    EXPECT_GT(std::max({glow.r, glow.g, glow.b}), 0.9f) << lamp.colour << " lens adds no light";
  }
}

// Each level driven to its finish by the autopilot, which follows the route: every fixed
// red- or green-light zone the level holds lies on that route and gives its verdict, and in
// level 0 the steering lesson comes while the car still heads up the street before the turn.
class RouteDrive : public ShippedRun, public ::testing::WithParamInterface<int> {};

TEST_P(RouteDrive, TheFixedZonesLieOnTheRouteAndTheSteeringNoteComesBeforeTheTurn) {
  const int level = GetParam();
  Open(level);
  engine::GameObject& root = Object("Levels/Level" + std::to_string(level));
  std::vector<std::pair<std::string, GameObject*>> zones;
  for (game::RedLight* zone : root.GetComponentsInChildren<game::RedLight>())
    zones.emplace_back(zone->gameObject().Path(), zone->fine.TryGet());
  for (game::GreenLight* zone : root.GetComponentsInChildren<game::GreenLight>())
    zones.emplace_back(zone->gameObject().Path(), zone->reward.TryGet());
  std::vector<bool> judged(zones.size(), false);
  GameObject* steeringNote = level == 0 ? &Object("Canvas/Tutorial/Notes/Note4") : nullptr;
  bool noteShown = false;
  float headingNorthWhenNoted = 0.0f;

  if (level == 0) {
    driver_->ClickObject(Object("Canvas/Tutorial/Steps/Step0"));
    driver_->ClickObject(Object("Canvas/Tutorial/Steps/Step1"));
  } else {
    StartEngine();
    Seconds(2.5);
    driver_->ClickObject(Object("Canvas/Controls/Dashboard/Seatbelt"));
  }
  ASSERT_TRUE(car().seatbelt);
  Autopilot pilot(scene());
  GameObject& panel = *manager().CompletePanel;
  const double until = engine_.clock().time + 240.0;
  while (!panel.activeSelf() && engine_.clock().time < until) {
    pilot.Step(static_cast<float>(kFrame * engine::Time::TimeScale()));
    engine_.RunFrames(1, kFrame);
    for (size_t i = 0; i < zones.size(); ++i) {
      if (zones[i].second->activeSelf()) judged[i] = true;
    }
    if (steeringNote != nullptr && !noteShown && steeringNote->activeSelf()) {
      noteShown = true;
      headingNorthWhenNoted = car().transform().Forward().z;
    }
  }
  ASSERT_TRUE(panel.activeSelf()) << pilot.doing();
  for (size_t i = 0; i < zones.size(); ++i) {
    EXPECT_TRUE(judged[i]) << zones[i].first << " is not on the route";
  }
  if (steeringNote != nullptr) {
    EXPECT_TRUE(noteShown);
    EXPECT_GT(headingNorthWhenNoted, 0.95f) << "the note came after the car had turned";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, RouteDrive, ::testing::Range(0, 6));

// Leaving a light's zone at each point of its ring: the verdict says what the driver did.
struct Leaving {
  const char* name;
  double secondsInZone;  // with the light's 10/2/15 s ring, entered on red
  const char* verdict;
  const char* says;
  int fine;
};

void PrintTo(const Leaving& leaving, std::ostream* out) {
  *out << leaving.name;
}

class LeavingTheLight : public ShippedRun, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTheLight, TheVerdictSaysWhatTheDriverDid) {
  const Leaving leaving = GetParam();
  Open(1);
  GameObject& zone = LevelObject(1, "LightJunction3_3");
  PutCarInto(zone);
  Seconds(leaving.secondsInZone);
  PutCarInto(LevelObject(1, "Start"));
  GameObject& verdict = Object(std::string("Canvas/LightVerdicts/") + leaving.verdict);
  EXPECT_TRUE(verdict.activeSelf());
  EXPECT_NE(verdict.GetComponentInChildren<engine::Text>(true)->text().find(leaving.says),
            std::string::npos);
  for (const char* other : {"WaitedForGreen", "RanRedLight", "WentOnAmber"}) {
    if (std::string(other) != leaving.verdict) {
      EXPECT_FALSE(Object(std::string("Canvas/LightVerdicts/") + other).activeSelf()) << other;
    }
  }
  EXPECT_EQ(manager().fine, leaving.fine);
  Seconds(2.1);
  EXPECT_FALSE(verdict.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Aspects, LeavingTheLight,
                         ::testing::Values(Leaving{"OnRed", 5.0, "RanRedLight", "red light", -500},
                                           Leaving{"OnRedAndAmber", 11.0, "RanRedLight",
                                                   "red light", -500},
                                           Leaving{"OnGreen", 20.0, "WaitedForGreen", "green", 0},
                                           Leaving{"OnAmber", 28.0, "WentOnAmber", "amber", -500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
