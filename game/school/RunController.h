#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/EventBinding.h"
#include "engine/scene/List.h"

namespace game {

// What a Driving School level and a mission run have in common: the panels and overlays the
// scene gives them, the fine counter and the fixed rewards, and the ways a run ends or is left
// (restart, next, home through an ad break, the failure sequence, the finish). The two scene
// controllers derive from it and add what only they have.
class RunController : public engine::Behaviour {
 public:
  using ObjectList = engine::List<engine::Ref<engine::GameObject>>;

  bool Testing = false;
  int TestLevel = 0;
  engine::Ref<engine::GameObject> CompletePanel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> FailPanel;
  engine::Ref<engine::GameObject> Controls;
  engine::Ref<engine::GameObject> EngineStart;
  engine::Ref<engine::GameObject> DriveCamera;
  engine::Ref<engine::GameObject> CommercialBreak;
  engine::Ref<engine::GameObject> Dashboard;
  engine::Ref<engine::AudioSource> Music;
  engine::Ref<engine::AudioSource> Drums;
  engine::List<int> LevelReward = engine::List<int>("LevelReward");
  int fine = 0;

  // Every booking into the run's counters as it is made: the object that booked (a verdict, or
  // the mission car for a crash) and its coins, for drivers and tests that follow a run.
  engine::Event<const engine::GameObject&, int> onBooked;

  static void Reflect(engine::TypeBuilder<RunController>& b);

  // The mission scenes' controller: the run controller of `scene` that is not the Driving
  // School's. Null when the scene has none.
  static RunController* Mission(const engine::Scene& scene);

  // Adds `coins` (negative) to `fine` for `by`.
  void BookFine(int coins, const engine::GameObject& by) { Book(fine, coins, by); }

  void Restart();
  void Home();
  void Fail();
  void Down();

  // The run ends once, by failing or by reaching the finish: the first caller gets true and
  // ends it, every later one false. Nothing of the other ending happens after that.
  bool EndRun();
  bool runEnded() const { return runEnded_; }
  // Hides the driving controls, then gives the car `drag`. In that order: a pedal held while it
  // is hidden lets go, and its release sets a driving drag of its own.
  void TakeControls(float drag);

  // The car of this run and its body.
  virtual engine::Rigidbody& CarBody() = 0;
  // What failed the run, for the fail panel to say.
  enum class FailCause { None, FatalZone, Crashes, Pedestrian };
  virtual FailCause failCause() const = 0;
  // Coins earned by rules obeyed during the run; missions have none.
  virtual int Earned() const { return 0; }
  // The key that records this run as completed, written with its cash.
  virtual std::string CompletionKey() const = 0;

  // The finish, shared by the school's finish point and the missions' spot. The car arrives:
  // it is drawn over `kPoseSeconds` to `pose`'s x, its own height and `point`'s z, turned to
  // `pose`'s rotation; the music player pauses, the fanfare plays and the run's music stops.
  // `backedIn` turns it the other way round, nose away from where the pose faces.
  static constexpr float kPoseSeconds = 1.0f;
  static void DrawIntoPose(engine::Transform& car, const engine::Transform& pose,
                           const engine::Transform& point, bool backedIn = false);
  // Where DrawIntoPose takes the car's origin.
  static engine::Vec3 PoseSpot(const engine::Transform& car, const engine::Transform& pose,
                               const engine::Transform& point);
  void PlayFanfare();
  // How the finish sequence goes on after its first second: the point's effect child (index
  // 2) shows, or, for a spot that ends the story, the camera stops following the car.
  enum class FinishEnding { Effect, CameraStops };
  // The finish sequence, a routine for the finish point to run as its own: one second, the
  // ending, `holdSeconds` more, the ad-break notice for 3 seconds, then the interstitial and
  // the complete panel, which books the run.
  static engine::Routine FinishSequence(RunController& run, engine::GameObject& point,
                                        FinishEnding ending, double holdSeconds);

 protected:
  void Book(int& counter, int coins, const engine::GameObject& by) {
    counter += coins;
    onBooked.Invoke(by, coins);
  }
  // Loads the next run of the scene (`number` + 1, of `count`), or the menu after the last.
  void NextOf(int& number, int count);

 private:
  void HomeWait();
  void FailAd();
  void Failed();

  bool runEnded_ = false;
};

}  // namespace game
