/*
 * Plays whole parking missions in a scene set up by MissionFixture. A test opens a mission, moves
 * the car or calls the run's methods, steps time with Frames or Seconds, and then reads panels,
 * sounds, prefs and the ad call log. The waits within a test add up from a crash, a failure or an
 * arrival, so changing one step shifts the checks after it. Many waits come in pairs that stop
 * just before and just after the moment an effect is due. The mission selection, health and time
 * scale are globals that outlive a scene load, which is what the start, next and restart tests
 * rely on.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "tests/game/parking/MissionFixture.h"

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

class Mission : public MissionFixture {};

struct StartCase {
  int mission;
  int car;
};

class MissionStart : public MissionFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MissionStart, WakesTheChosenCarAtTheStartAndLeavesTheOthersStanding) {
  const StartCase& c = GetParam();
  engine::Time::SetTimeScale(0.0f);  // a pause left over from the last scene
  Open(c.mission, "Parking", c.car);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // Exactly one mission root and one car may be active. The streamed index names the one that
  // broke the rule.
  for (int i = 0; i < kMissions; ++i) {
    EXPECT_EQ(Shown("Missions/Mission" + std::to_string(i)), i == c.mission) << i;
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Shown("Cars/Car" + std::to_string(i)), i == c.car) << i;
  ASSERT_TRUE(ParkingPlayer::Instance.IsAlive());
  EXPECT_EQ(car().gameObject().Name(), "Car" + std::to_string(c.car));
  EXPECT_LT(engine::Vec3::Distance(car().transform().position(), StartOf(c.mission)), 0.1f);
  // Headings differ by 10 degrees per mission, so mission 2 must start at yaw 20. This shows that
  // the start's rotation is taken over along with its position.
  EXPECT_NEAR(car().transform().eulerAngles().y, 10.0f * static_cast<float>(c.mission), 0.5f);
  EXPECT_TRUE(car().gameObject().GetComponent<vehicle::CarController>()->enabled());
  EXPECT_EQ(ground_->mainTexture().TryGet(), textures_[static_cast<size_t>(c.mission)].get());
}

// The third row pairs mission 2 with car 0, so code that mixed up the two numbers could not pass
// all rows.
INSTANTIATE_TEST_SUITE_P(Choices, MissionStart,
                         ::testing::Values(StartCase{0, 0}, StartCase{1, 1}, StartCase{2, 0}));

TEST_F(Mission, StartUpHidesAllBannersAndTestingPlaysTheTestMission) {
  MainMenuSelections::MissionNo = 0;
  // Loaded by hand rather than through Open, so that Testing and TestLevel are set before the
  // first frame runs. In that frame the selection moves from 0 to 2.
  ASSERT_TRUE(engine_.Scenes().LoadNow("Parking"));
  Gameplay::Instance->Testing = true;
  Gameplay::Instance->TestLevel = 2;
  ads::CallLog::Clear();
  Frames(1);
  EXPECT_EQ(ads::CallLog::Last(1), (Calls{"HideAllBanners"}));
  EXPECT_EQ(MainMenuSelections::MissionNo, 2);
  EXPECT_EQ(MainMenuSelections::LevelNo, 0) << "the school's selection is not the missions'";
  EXPECT_TRUE(Shown("Missions/Mission2"));
}

TEST_F(Mission, PauseHidesTheControlsAndResumeBringsThemBackEvenWhenHiddenBefore) {
  Open(1);
  run().Pause();
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // The whole log is compared, so Pause may make this one ad call and no other. After Resume only
  // the last two entries are looked at.
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"ShowBannerTopLeft"}));
  run().Resume();
  EXPECT_TRUE(Shown("Canvas/Controls"));
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(ads::CallLog::Last(2), (Calls{"HideBannerTopLeft", "HideBannerBottomLeft"}));

  run().Controls->SetActive(false);  // as a crane holding the car hides them
  // Resume switches the controls on outright instead of restoring what Pause found, so they come
  // back although they were already hidden when the pause began.
  run().Pause();
  run().Resume();
  EXPECT_TRUE(Shown("Canvas/Controls"));
}

struct NextCase {
  const char* scene;
  int mission;
  const char* loaded;
  // After the last mission the selection stays where it was, so a row that ends in the menu
  // repeats its own mission number.
  int missionAfter;
};

class MissionNext : public MissionFixture, public ::testing::WithParamInterface<NextCase> {};

TEST_P(MissionNext, GoesToTheNextMissionOfItsSceneOrToTheMenuAfterTheLast) {
  const NextCase& c = GetParam();
  Open(c.mission, c.scene);
  run().Next();
  Frames(1);
  EXPECT_EQ(scene().name(), c.loaded);
  EXPECT_EQ(MainMenuSelections::MissionNo, c.missionAfter);
  // The first entry is checked, not the last, because the newly loaded scene may log calls of its
  // own during the frame above.
  EXPECT_EQ(ads::CallLog::Calls().front(), "HideAllBanners");
  if (std::string(c.loaded) != "MainMenu") {
    EXPECT_TRUE(Shown("Missions/Mission" + std::to_string(c.missionAfter)));
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, MissionNext,
                         ::testing::Values(NextCase{"Parking", 0, "Parking", 1},
                                           NextCase{"Parking", 2, "MainMenu", 2},
                                           NextCase{"OneTouch", 1, "OneTouch", 2},
                                           NextCase{"OneTouch", 2, "MainMenu", 2}));

TEST_F(Mission, RestartResetsTheFineAndKeepsTheMission) {
  Open(1, "OneTouch");
  HitBy("Obstacle");
  // The fine is booked 2.5 s after the hit. Waiting past that makes it -200, so that the 0 after
  // Restart proves a reset.
  Seconds(2.6);
  ASSERT_EQ(run().fine, -200);
  run().Restart();
  Frames(1);
  EXPECT_EQ(scene().name(), "OneTouch");
  EXPECT_EQ(MainMenuSelections::MissionNo, 1);
  EXPECT_EQ(run().fine, 0);
  EXPECT_EQ(HealthBar::health, 5);
  EXPECT_TRUE(Shown("Missions/Mission1"));
}

TEST_F(Mission, HomeShowsTheBreakThenTheInterstitialAndTheMenu) {
  Open(0);
  run().Pause();
  run().Home();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  // 2.9 s and then 3.1 s bracket the three seconds of the break: the old scene must still be there
  // at the first and gone at the second.
  Seconds(2.9);
  EXPECT_EQ(scene().name(), "Parking");
  Seconds(0.2);
  EXPECT_EQ(scene().name(), "MainMenu");
  EXPECT_EQ(ads::CallLog::Last(1), (Calls{"ShowInterstitial"}));
}

TEST_F(Mission, PausingAfterTheMissionEndedGivesNoControlsBack) {
  // During a mission Resume always shows the controls, so an ended mission has to hold them back,
  // while the time scale must still return to 1. The mission is opened anew for the second ending.
  for (bool parked : {false, true}) {
    SCOPED_TRACE(parked ? "parked" : "failed");
    Open(0);
    if (parked) {
      ParkOnSpot();
    } else {
      run().Fail();
    }
    run().Pause();
    run().Resume();
    EXPECT_FALSE(Shown("Canvas/Controls"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  }
}

TEST_F(Mission, UpAndDownSetTheMissionCarsDrag) {
  Open(0);
  run().Up();
  EXPECT_FLOAT_EQ(car().rb->drag(), 1.0f);
  // The 0 after Down means something only because Up has set the drag to 1 first.
  run().Down();
  EXPECT_FLOAT_EQ(car().rb->drag(), 0.0f);
}

struct CrashCase {
  const char* layer;
  const char* sound;
  // The sound that belongs to the other layer, so a crash that plays both sounds fails the test.
  const char* silent;
};

class MissionCrash : public MissionFixture, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(MissionCrash, CostsAPointFlashesAFaceAndBooksTheFineTwoAndAHalfSecondsLater) {
  const CrashCase& c = GetParam();
  SettingsSelections::Vibration = true;
  Open(0);
  HitBy(c.layer);
  Frames(1);
  EXPECT_EQ(HealthBar::health, 4);
  EXPECT_FLOAT_EQ(HealthBar::instance->healthBar->value(), 4.0f);
  EXPECT_TRUE(Playing(c.sound));
  EXPECT_FALSE(Playing(c.silent));
  EXPECT_TRUE(Shown("Canvas/BloodScreen"));
  EXPECT_EQ(FacesShown(), 1);
  EXPECT_FALSE(Shown("Canvas/Faces/Face3")) << "the fourth face is only ever hidden";
  EXPECT_TRUE(engine::Log::Saw("Vibrate"));
  int told = 0;
  // Added after the crash but before its fine falls due, so it hears exactly that booking. It
  // captures a local by reference and must not be called once the test body has returned.
  run().onBooked.AddListener([&](const engine::GameObject& by, int coins) {
    EXPECT_EQ(&by, &car().gameObject());
    told += coins;
  });
  // Together with the frame above this stays just short of 2.5 s; the 0.2 s that follow carry the
  // run past it.
  Seconds(2.4);
  EXPECT_EQ(run().fine, 0);
  EXPECT_EQ(told, 0);
  Seconds(0.2);
  EXPECT_EQ(run().fine, -200);
  EXPECT_EQ(told, -200) << "the booking is told as it is made";
  EXPECT_FALSE(Shown("Canvas/BloodScreen"));
  EXPECT_EQ(FacesShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, MissionCrash,
                         ::testing::Values(CrashCase{"Obstacle", "Warning", "Alarm"},
                                           CrashCase{"Car", "Alarm", "Warning"}));

TEST_F(Mission, BodiesOnOtherLayersCostNothing) {
  Open(0);
  HitBy("Traffic");
  HitBy("Default");
  // Longer than the 2.5 s delay, so a fine wrongly scheduled by either body would have been booked
  // by now.
  Seconds(3);
  EXPECT_EQ(HealthBar::health, 5);
  EXPECT_EQ(run().fine, 0);
  EXPECT_FALSE(Shown("Canvas/BloodScreen"));
}

TEST_F(Mission, TwoObstacleCrashesCostTwoPointsAndCompletionCreditsTheRewardLessTheirFines) {
  engine::Prefs::SetInt("Cash", 100);
  Open(1);
  engine::GameObject& first = HitBy("Obstacle");
  Frames(1);
  // The first obstacle is removed and the car stopped, so that the next point is lost to the
  // second HitBy alone.
  scene().Destroy(first);
  Seconds(0.98);
  car().rb->SetVelocity({});
  HitBy("Obstacle");
  Frames(1);
  EXPECT_EQ(HealthBar::health, 3);
  Seconds(1.6);  // 2.5 s after the first
  EXPECT_EQ(run().fine, -200);
  EXPECT_FALSE(Shown("Canvas/BloodScreen")) << "the first noteOff hides both crashes' feedback";
  // The second crash came about 1 s after the first, so its fine falls due at about 3.5 s. This
  // wait ends near 3.6 s, and the fines add up to -400 instead of replacing each other.
  Seconds(1.0);
  EXPECT_EQ(run().fine, -400);
  ParkOnSpot();
  Seconds(14.1);
  ASSERT_TRUE(Shown("Canvas/CompletePanel"));
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Fine"), "-400");
  EXPECT_EQ(TextOf("Canvas/CompletePanel/LevelReward"), "2000");
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Total"), "1600");
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Earned"), "-") << "missions earn no rule rewards";
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Level"), "2");
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Quote"), "Mirrors first.");
  // 100 held before, plus the 2000 reward, less two fines of 200, makes 1700. The fines reach the
  // purse only through this total.
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 1700);
}

TEST_F(Mission, ACrashJustBeforeArrivalStillBooksItsFineBeforeThePanelAddsUp) {
  Open(0);
  ParkOnSpot();
  // The crash lands after ParkOnSpot, so a car standing in its spot can still be fined. The
  // booking 2.5 s later falls well before the panel at 14 s, leaving 800 of a 1000 reward.
  HitBy("Car");
  Seconds(14.1);
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Fine"), "-200");
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 800);
}

TEST_F(Mission, TheFifthCrashFailsTheMissionThroughItsController) {
  Open(2);
  // Each hit costs one of the five points, even when the hits follow each other directly.
  for (int i = 0; i < 5; ++i) HitBy("Obstacle");
  Frames(2);
  EXPECT_EQ(HealthBar::health, 0);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_FLOAT_EQ(car().rb->drag(), 5.0f);
  // Failing takes about 6 s to reach the panel: the commercial break comes up after 3 s and lasts
  // another 3 s.
  Seconds(6.1);
  EXPECT_TRUE(Shown("Canvas/FailPanel"));
  EXPECT_EQ(TextOf("Canvas/FailPanel/Level"), "3");
  EXPECT_EQ(TextOf("Canvas/FailPanel/Quote"), "Straighten up.");
  EXPECT_EQ(TextOf("Canvas/FailPanel/Reason"), "Five crashes");
}

TEST_F(Mission, AFireZoneAtFullHealthShowsTheFeedbackAndFailsTheMission) {
  Open(0);
  ZoneAroundCar("Fire", "Untagged");
  Frames(1);
  // The fire takes all five points at once, yet gives the same sound, blood screen and single face
  // as an obstacle crash.
  EXPECT_EQ(HealthBar::health, 0);
  EXPECT_FLOAT_EQ(HealthBar::instance->healthBar->value(), 0.0f);
  EXPECT_TRUE(Playing("Warning"));
  EXPECT_TRUE(Shown("Canvas/BloodScreen"));
  EXPECT_EQ(FacesShown(), 1);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  Seconds(3.0);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  // While the break is up the log holds nothing but the hidden banners. The interstitial and the
  // panel's banners follow only when the break ends.
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"HideAllBanners"}));
  Seconds(3.1);
  EXPECT_TRUE(Shown("Canvas/FailPanel"));
  EXPECT_EQ(ads::CallLog::Last(3),
            (Calls{"ShowInterstitial", "ShowBannerTopLeft", "ShowRectangleBannerBottomLeft"}));
  EXPECT_EQ(TextOf("Canvas/FailPanel/Reason"), "Drove into the fire");
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 0);
}

TEST_F(Mission, AFailZoneEmptiesTheBarWithoutFeedbackOrFine) {
  Open(0);
  // This zone is told by its tag, whereas the fire zone is told by its layer. Both empty the bar,
  // but only the fire goes through the crash feedback.
  ZoneAroundCar("Default", "Fail");
  Frames(1);
  EXPECT_EQ(HealthBar::health, 0);
  EXPECT_FALSE(Playing("Warning"));
  EXPECT_FALSE(Shown("Canvas/BloodScreen"));
  EXPECT_EQ(FacesShown(), 0);
  Seconds(2.6);
  EXPECT_EQ(run().fine, 0);
}

TEST_F(Mission, ArrivalTakesTheCarOutOfTheDriversHandsAndDrawsItIntoThePose) {
  Open(0);
  ParkOnSpot();
  EXPECT_EQ(scene().Find("DriveCamera")->GetComponent<vehicle::DriveCamera>()->mode,
            vehicle::CameraMode::ThirdPerson);
  // The spot's children are addressed by index: 1 is switched off on arrival, 2 is the effect
  // switched on a second later, and 3 is the pose. Reordering them breaks these tests.
  EXPECT_FALSE(Spot().GetChild(1).activeSelf());
  EXPECT_FLOAT_EQ(car().rb->drag(), 5.0f);
  EXPECT_FALSE(car().Interior->activeSelf());
  EXPECT_TRUE(car().Body->activeSelf());
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_TRUE(Playing("Drums"));
  EXPECT_FALSE(Playing("Music"));
  EXPECT_TRUE(MusicManager::instance->paused());
  // The draw into the pose is over about a second after arrival, so position and yaw are compared
  // only then.
  Seconds(1.1);
  const engine::Vec3 at = car().transform().position();
  EXPECT_NEAR(at.x, SpotOf(0).x + kPoseX, 0.05f);
  EXPECT_NEAR(at.z, SpotOf(0).z, 0.05f);
  EXPECT_NEAR(car().transform().eulerAngles().y, 90.0f, 0.5f);
}

// Where the car stands in the spot's zone, and whether that counts as parked. The pose is at
// x + 1.5 facing yaw 90: along the bay is x, across it z.
struct LineUpCase {
  // Becomes part of the test's name, so it must be unique and free of spaces.
  const char* name;
  engine::Vec3 offset;  // from the pose's place
  float yaw;
  bool parks;
  float endYaw;  // where the draw turns it, when it parks
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures. It
// has to stay in the same namespace as the struct.
void PrintTo(const LineUpCase& c, std::ostream* out) {
  *out << c.name;
}

class MissionLineUp : public MissionFixture, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(MissionLineUp, OnlyACarLinedUpInTheBayParksAndItIsDrawnTheNearWayRound) {
  const LineUpCase& c = GetParam();
  Open(0);
  // The offset is counted from the pose, while PutOnSpot counts from the spot, so the pose's own
  // distance along the bay is added.
  PutOnSpot(c.offset + engine::Vec3{kPoseX, 0.0f, 0.0f}, c.yaw);
  Frames(10);
  EXPECT_EQ(!Shown("Canvas/Controls"), c.parks);
  EXPECT_EQ(!Spot().GetChild(1).activeSelf(), c.parks);
  if (!c.parks) {
    // Straightened where it stands, inside the zone: now it parks.
    car().transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The car never left the zone, so parking now shows that the line-up is tested while it stays
    // inside and not only when it enters.
    car().transform().SetPosition(SpotOf(0) + engine::Vec3{0, 0.0f, 0.0f});
    Frames(3);
    EXPECT_FALSE(Shown("Canvas/Controls")) << "straightened in the zone";
    return;
  }
  Seconds(1.2);
  const float yaw = car().transform().eulerAngles().y;
  // Brings the yaw into the range from 0 to 360 before comparing: -90 becomes 270, and 270 stays
  // 270 (630 less 360).
  EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), c.endYaw, 0.5f);
}

// The rows lie on both sides of each limit: 10 degrees off parks and 30 does not, 0.5 m across
// parks and 1.0 m does not, 1.2 m along parks and 1.8 m does not. The car backed in at 265 must
// turn 5 degrees to 270, not 175 degrees round to 90.
INSTANTIATE_TEST_SUITE_P(
    Stands, MissionLineUp,
    ::testing::Values(LineUpCase{"on_the_pose", {0, 0, 0}, 90.0f, true, 90.0f},
                      LineUpCase{"a_little_off", {1.2f, 0, -0.5f}, 100.0f, true, 90.0f},
                      LineUpCase{"backed_in", {0, 0, 0.3f}, 265.0f, true, 270.0f},
                      LineUpCase{"slanting", {0, 0, 0}, 120.0f, false, 0.0f},
                      LineUpCase{"across_the_line", {0, 0, 1.0f}, 90.0f, false, 0.0f},
                      LineUpCase{"half_out_along", {1.8f, 0, 0}, 90.0f, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct CompletionCase {
  const char* scene;
  // Prefs key prefix of the scene's own list. Mission 1 is recorded under "Missions1" or
  // "OneTouch1", and the key of the other list must stay 0.
  const char* written;
  const char* untouched;
};

class MissionCompletion : public MissionFixture,
                          public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(MissionCompletion, EffectAt1sNoticeAt11sPanelAt14sAndTheMissionIsRecordedInItsOwnList) {
  const CompletionCase& c = GetParam();
  Open(1, c.scene);
  ParkOnSpot();
  // Cleared after arrival, so that the full comparison further down covers only the calls made by
  // the completion.
  ads::CallLog::Clear();
  Seconds(0.9);
  EXPECT_FALSE(Spot().GetChild(2).activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(Spot().GetChild(2).activeSelf());
  Seconds(9.8);  // 10.9 s
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  Seconds(2.8);  // 13.9 s
  EXPECT_FALSE(Shown("Canvas/CompletePanel"));
  // Arrival alone records nothing: the mission is written only when the panel appears, between
  // 13.9 s and 14.1 s.
  EXPECT_EQ(engine::Prefs::GetInt(std::string(c.written) + "1"), 0);
  Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/CompletePanel"));
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  EXPECT_EQ(ads::CallLog::Calls(),
            (Calls{"ShowInterstitial", "ShowBannerTopLeft", "ShowRectangleBannerBottomLeft"}));
  EXPECT_EQ(engine::Prefs::GetInt(std::string(c.written) + "1"), 1);
  EXPECT_EQ(engine::Prefs::GetInt(std::string(c.untouched) + "1"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Levels1"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 2000);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissionCompletion,
                         ::testing::Values(CompletionCase{"Parking", "Missions", "OneTouch"},
                                           CompletionCase{"OneTouch", "OneTouch", "Missions"}));

// The story's end: the car is not drawn into a pose and keeps its look and the music, but it
// stops where it is, as at any other spot, instead of rolling on out of the picture (a car
// arriving at speed coasted on, into whatever stood beyond the spot).
TEST_F(Mission, TheLastSpotStopsTheCarWhereItIsAndTheCameraStopsFollowingASecondLater) {
  // Set before Open, so that the scene is opened with mission 2's spot as the story's last one.
  level5Mission_ = 2;
  Open(2, "OneTouch");
  auto& camera = *scene().Find("DriveCamera")->GetComponent<vehicle::DriveCamera>();
  Frames(1);
  // Makes sure the camera follows the car to begin with; otherwise the null target later would
  // prove nothing.
  ASSERT_NE(camera.target.TryGet(), nullptr);
  const engine::Vec3 pose = Spot().GetChild(3).transform().position();
  ParkOnSpot();
  car().rb->SetVelocity({8.0f, 0.0f, 0.0f});  // along its nose
  EXPECT_FALSE(Spot().GetChild(1).activeSelf());
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_FLOAT_EQ(car().rb->drag(), ParkingPoint::kParkedDrag);
  EXPECT_TRUE(car().Interior->activeSelf());
  EXPECT_FALSE(car().Body->activeSelf());
  EXPECT_EQ(camera.mode, vehicle::CameraMode::TopDown);
  EXPECT_TRUE(Playing("Music"));
  EXPECT_FALSE(Playing("Drums"));
  Seconds(0.9);
  EXPECT_NE(camera.target.TryGet(), nullptr);
  EXPECT_GT(engine::Vec3::Distance(car().transform().position(), pose), 2.0f);
  Seconds(0.2);
  EXPECT_EQ(camera.target.TryGet(), nullptr);
  EXPECT_FALSE(Spot().GetChild(2).activeSelf()) << "the story's end shows no effect";
  // With a drag of 5, as after an ordinary arrival, 8 m/s falls to about 0.03 m/s in 1.1 s (8
  // times e to the -5.5) over roughly 1.6 m, so both limits leave room.
  EXPECT_LT(car().rb->velocity().Magnitude(), 0.3f);
  EXPECT_LT(engine::Vec3::Distance(car().transform().position(), SpotOf(2)), 3.0f);
  // Adds up to 14.1 s since arrival, so the panel keeps its usual time although this spot shows no
  // effect.
  Seconds(13.0);
  EXPECT_TRUE(Shown("Canvas/CompletePanel"));
  EXPECT_EQ(engine::Prefs::GetInt("OneTouch2"), 1);
  Seconds(5.0);
  EXPECT_EQ(camera.target.TryGet(), nullptr) << "the camera does not pick the car up again";
}

TEST_F(Mission, OnlyThePlayersCarCompletesAndAFailedMissionCannotBeCompleted) {
  Open(0);
  engine::GameObject& other = scene().CreateObject("Stranger");
  other.transform().SetPosition(SpotOf(0));
  other.AddComponent<engine::Rigidbody>();
  other.AddComponent<engine::BoxCollider>();
  Frames(2);
  // The child that an arrival switches off is still on, so the stranger standing in the spot did
  // not complete the mission.
  EXPECT_TRUE(Spot().GetChild(1).activeSelf());
  // The failure must come before the parking. The 15 s that follow outlast both the fail panel at
  // 6 s and the completion panel at 14 s, so a completion still under way would show.
  ZoneAroundCar("Default", "Fail");
  Frames(2);
  ParkOnSpot();
  Seconds(15);
  EXPECT_TRUE(Shown("Canvas/FailPanel"));
  EXPECT_FALSE(Shown("Canvas/CompletePanel"));
  EXPECT_EQ(engine::Prefs::GetInt("Missions0"), 0);
}

TEST_F(Mission, WithoutAnAdsComponentTheBreakStillShowsForThreeSeconds) {
  withAds_ = false;
  Open(0);
  run().Home();
  Seconds(2.9);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  Seconds(0.2);
  EXPECT_EQ(scene().name(), "MainMenu");
}

}  // namespace
}  // namespace game::testing
