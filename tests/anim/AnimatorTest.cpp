/*
 * Runs animators inside a small engine at a fixed frame length and checks the poses, colours and
 * states they produce. The fixture builds a barrier driven by a bool parameter and an overlay
 * driven by Play, and its tests change one or both, run for a given time and compare with the
 * value worked out from the keys. A separate walker covers looping, any-state transitions and
 * playback speed. The last tests need no engine: they sample a track directly and check what a
 * controller refuses.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                     KeyEase ease = KeyEase::Linear) {
  return AnimationTrack{std::move(path), property, ease, std::move(keys)};
}

// Wraps a single track as a clip; the result is shared because states hold their clips by shared
// pointer.
std::shared_ptr<AnimationClip> Clip(AnimationTrack track, bool loop = false) {
  return std::make_shared<AnimationClip>(std::vector<AnimationTrack>{std::move(track)}, loop);
}

// A barrier: the boom child turns up to 80 degrees while "Open" holds, back down when not.
std::shared_ptr<AnimatorController> Barrier() {
  // No default state is set, and the tests rely on Closed, added first, being the one that starts.
  // Its clip begins at 80 degrees, so a freshly loaded barrier first spends a second coming down.
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState(
      {"Closed",
       Clip(Track("Boom", AnimatedProperty::Rotation, {{0.0f, {0, 0, 80}}, {1.0f, {0, 0, 0}}})),
       1.0f});
  controller->AddState(
      {"Open",
       Clip(Track("Boom", AnimatedProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 80}}})),
       1.0f});
  // The conditions are the only place where "Open" is named, and that is enough for SetBool to
  // accept it.
  controller->AddTransition({"Closed", "Open", {{"Open", true}}});
  controller->AddTransition({"Open", "Closed", {{"Open", false}}});
  return controller;
}

// A dark overlay fading in and out by state name, as the tutorial plays it.
std::shared_ptr<AnimatorController> Overlay() {
  // There are no transitions here, so only Play changes the state. Hidden has no clip and leaves
  // the image's colour to whoever set it.
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState({"Hidden", nullptr, 1.0f});
  // The alpha is carried in the first component of a key's value; the other two stay zero.
  controller->AddState(
      {"Black In",
       Clip(Track("", AnimatedProperty::ColorAlpha, {{0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}})),
       1.0f});
  controller->AddState(
      {"Black Out",
       Clip(Track("", AnimatedProperty::ColorAlpha, {{0.0f, {1, 0, 0}}, {0.5f, {0, 0, 0}}})),
       1.0f});
  return controller;
}

// Gives each test a fresh engine with both animators loaded. The pointers are filled in by the
// scene builder and point to objects the scene holds, so they must not be used before LoadNow has
// run the builder.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Clears messages captured earlier, so that Log::Saw in a test cannot match a warning left by
    // another one.
    Log::ClearCapture();
    engine_.Scenes().RegisterBuilder("Test", [this](Scene& scene) {
      GameObject& gate = scene.CreateObject("Gate");
      boom_ = &scene.CreateObject("Boom", &gate);
      barrier_ = &gate.AddComponent<Animator>();
      barrier_->SetController(Barrier());
      GameObject& black = scene.CreateObject("Black");
      image_ = &black.AddComponent<Image>();
      overlay_ = &black.AddComponent<Animator>();
      overlay_->SetController(Overlay());
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
  }
  void TearDown() override { Log::SetEcho(true); }

  float BoomAngle() const { return boom_->transform().localEulerAngles().z; }

  Engine engine_;
  GameObject* boom_ = nullptr;
  Animator* barrier_ = nullptr;
  Image* image_ = nullptr;
  Animator* overlay_ = nullptr;
};

TEST_F(AnimatorTest, BoolParameterDrivesTheBoomUpAndDown) {
  // Long enough for the starting Closed clip to finish lowering the boom from 80 degrees.
  engine_.RunFor(1.5, kFrame);
  EXPECT_EQ(barrier_->GetCurrentState(), "Closed");
  EXPECT_NEAR(BoomAngle(), 0.0f, 1e-3);
  barrier_->SetBool("Open", true);
  EXPECT_TRUE(barrier_->GetBool("Open"));
  engine_.RunFor(0.5, kFrame);
  EXPECT_EQ(barrier_->GetCurrentState(), "Open");
  // Half of a one-second linear clip to 80 degrees; the tolerance covers about a frame of
  // movement, some 1.3 degrees.
  EXPECT_NEAR(BoomAngle(), 40.0f, 1.5f);
  engine_.RunFor(1.0, kFrame);
  EXPECT_NEAR(BoomAngle(), 80.0f, 1e-2);  // holds the last pose
  barrier_->SetBool("Open", false);
  // The clip takes one second; the extra tenth leaves room for the frame in which the state
  // changes.
  engine_.RunFor(1.1, kFrame);
  EXPECT_EQ(barrier_->GetCurrentState(), "Closed");
  EXPECT_NEAR(BoomAngle(), 0.0f, 1e-2);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndCatchesUpOnParameters) {
  barrier_->SetEnabled(false);
  // The parameter is stored although the animator is disabled, but the state must not follow until
  // it is enabled again.
  barrier_->SetBool("Open", true);
  engine_.RunFor(1.0, kFrame);
  EXPECT_EQ(barrier_->GetCurrentState(), "Closed");
  barrier_->SetEnabled(true);
  engine_.RunFor(1.1, kFrame);
  EXPECT_EQ(barrier_->GetCurrentState(), "Open");
  EXPECT_NEAR(BoomAngle(), 80.0f, 1e-2);
}

TEST_F(AnimatorTest, PlayingNamedStatesFadesTheOverlayImage) {
  image_->SetColor(Color{0, 0, 0, 0});
  overlay_->Play("Black In");
  engine_.RunFor(0.25, kFrame);
  // Halfway through the half-second fade.
  EXPECT_NEAR(image_->color().a, 0.5f, 0.05f);
  engine_.RunFor(0.5, kFrame);
  EXPECT_FLOAT_EQ(image_->color().a, 1.0f);
  overlay_->Play("Black Out");
  // Play switches the state at once, without waiting for a frame.
  EXPECT_EQ(overlay_->GetCurrentState(), "Black Out");
  engine_.RunFor(0.6, kFrame);
  EXPECT_FLOAT_EQ(image_->color().a, 0.0f);
  EXPECT_EQ(image_->color().r, 0.0f);  // only the alpha is animated
}

TEST_F(AnimatorTest, TimeScaleSlowsNormalAnimatorsButNotUnscaledOnes) {
  Time::SetTimeScale(0.25f);
  overlay_->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  overlay_->Play("Black In");
  barrier_->SetBool("Open", true);
  engine_.RunFor(0.5, kFrame);
  EXPECT_FLOAT_EQ(image_->color().a, 1.0f);
  // Half a real second at scale 0.25 is 0.125 s of the clip, and 0.125 × 80 is 10 degrees. The
  // overlay runs on unscaled time and finishes its fade meanwhile.
  EXPECT_NEAR(BoomAngle(), 10.0f, 1.5f);  // a quarter of the way after 0.5 real seconds
  EXPECT_NEAR(overlay_->stateTime(), 0.5, 1e-6);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateGoesOnAndUnknownNamesAreLogged) {
  overlay_->Play("Black In");
  engine_.RunFor(0.25, kFrame);
  overlay_->Play("Black In");
  // Playing the current state again must not rewind it: the time stays at 0.25 and does not go
  // back to zero.
  EXPECT_NEAR(overlay_->stateTime(), 0.25, 1e-6);
  overlay_->Play("Black Inn");
  // An unknown name leaves the running state alone and only logs a warning.
  EXPECT_EQ(overlay_->GetCurrentState(), "Black In");
  EXPECT_TRUE(Log::Saw("no state \"Black Inn\"", LogLevel::Warning));
  // Parameter names are case-sensitive, and setting an unknown one does not create it.
  barrier_->SetBool("open", true);
  EXPECT_FALSE(barrier_->GetBool("open"));
  EXPECT_TRUE(Log::Saw("no bool parameter \"open\"", LogLevel::Warning));
}

TEST_F(AnimatorTest, PlayIsCallableByName) {
  // Looks the method up in the type's operation table and calls it with a wrapped argument, so the
  // argument's conversion to a state name is tested too.
  const Operation* play = overlay_->Type().FindOperation("Play");
  ASSERT_NE(play, nullptr);
  play->call(*overlay_, Argument(std::string("Black Out")));
  EXPECT_EQ(overlay_->GetCurrentState(), "Black Out");
}

TEST(AnimatorWalkTest, LoopingClipsWrapAndAnyStateTransitionsWin) {
  Log::SetEcho(false);
  Engine engine;
  Animator* walker = nullptr;
  GameObject* body = nullptr;
  GameObject* lamp = nullptr;
  engine.Scenes().RegisterBuilder("Test", [&](Scene& scene) {
    GameObject& pedestrian = scene.CreateObject("Pedestrian");
    body = &scene.CreateObject("Body", &pedestrian);
    lamp = &scene.CreateObject("Lamp", &pedestrian);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Idle", nullptr, 1.0f});
    controller->AddState(
        {"Walk",
         Clip(Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 2}}}), true),
         1.0f});
    // Two tracks with different eases share this clip. At speed 2 the body is down after 0.25 s,
    // and the lamp goes out at clip time 0.3, which is 0.15 s after the fall begins.
    controller->AddState({"Fall",
                          std::make_shared<AnimationClip>(
                              std::vector<AnimationTrack>{
                                  Track("Body", AnimatedProperty::Rotation,
                                        {{0.0f, {0, 0, 0}}, {0.5f, {90, 0, 0}}}, KeyEase::Smooth),
                                  Track("Lamp", AnimatedProperty::Active,
                                        {{0.0f, {1, 0, 0}}, {0.3f, {0, 0, 0}}}, KeyEase::Step)},
                              false),
                          2.0f});
    controller->AddTransition({"Idle", "Walk", {{"Walk", true}}});
    // This transition is not tied to Walk, the state the test is in when "Dead" is set.
    controller->AddTransition({AnimatorTransition::kAnyState, "Fall", {{"Dead", true}}});
    walker = &pedestrian.AddComponent<Animator>();
    walker->SetController(controller);
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Test"));
  walker->SetBool("Walk", true);
  engine.RunFor(1.25, kFrame);
  EXPECT_EQ(walker->GetCurrentState(), "Walk");
  // After 1.25 s the one-second loop is a quarter of the way through again: 0.25 × 2 gives 0.5.
  EXPECT_NEAR(walker->transform().localPosition().z, 0.5f, 0.05f);  // wrapped after 1 s
  walker->SetBool("Dead", true);
  engine.RunFor(0.1, kFrame);
  EXPECT_EQ(walker->GetCurrentState(), "Fall");
  // A tenth of a second at speed 2 is clip time 0.2, before the step key at 0.3, so the lamp is
  // still on.
  EXPECT_TRUE(lamp->activeSelf());
  engine.RunFor(0.5, kFrame);  // speed 2: the fall is over after 0.25 s
  EXPECT_NEAR(body->transform().localEulerAngles().x, 90.0f, 0.1f);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(walker->GetCurrentState(), "Fall");  // never re-enters itself
  Log::SetEcho(true);
}

TEST(AnimationTrackTest, SamplesEachEase) {
  struct Case {
    KeyEase ease;
    float time;
    float expected;
  };
  // Times before the first key give its value and times after the last key hold that one. Linear
  // at 1.5 is midway between 10 and 4, hence 7. Smooth follows 3t² - 2t³: at 0.25 that is 0.15625,
  // times 10. Step keeps the earlier key's value until the next key's time is reached exactly.
  const Case cases[] = {
      {KeyEase::Linear, -1.0f, 0.0f},    {KeyEase::Linear, 0.25f, 2.5f},
      {KeyEase::Linear, 1.5f, 7.0f},     {KeyEase::Linear, 9.0f, 4.0f},
      {KeyEase::Smooth, 0.25f, 1.5625f}, {KeyEase::Smooth, 0.5f, 5.0f},
      {KeyEase::Step, 0.99f, 0.0f},      {KeyEase::Step, 1.0f, 10.0f},
      {KeyEase::Step, 1.5f, 10.0f},
  };
  for (const Case& c : cases) {
    AnimationTrack track = Track("", AnimatedProperty::Position,
                                 {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {4, 0, 0}}}, c.ease);
    EXPECT_NEAR(track.Sample(c.time).x, c.expected, 1e-4)
        << "ease " << static_cast<int>(c.ease) << " at " << c.time;
  }
}

TEST(AnimatorControllerTest, RefusesTransitionsToStatesItDoesNotHave) {
  AnimatorController controller;
  controller.AddState({"Closed", nullptr, 1.0f});
  // State names must be unique, since transitions and Play find a state by its name.
  EXPECT_THROW(controller.AddState({"Closed", nullptr, 1.0f}), std::invalid_argument);
  // Both ends of a transition must already exist, so states have to be added before the
  // transitions that use them.
  EXPECT_THROW(controller.AddTransition({"Closed", "Opne", {}}), std::invalid_argument);
  EXPECT_THROW(controller.AddTransition({"Nowhere", "Closed", {}}), std::invalid_argument);
  EXPECT_THROW(controller.SetDefaultState("Open"), std::invalid_argument);
  // A state may lead back to itself, and naming "Reset" in the condition is what creates the
  // parameter.
  controller.AddTransition({"Closed", "Closed", {{"Reset", true}}});
  EXPECT_TRUE(controller.HasParameter("Reset"));
}

}  // namespace
}  // namespace engine
