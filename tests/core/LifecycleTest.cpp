/*
 * Drives a live engine frame by frame and compares the callbacks its components receive with an
 * exact expected sequence. Recorder components append to one shared journal, and Take() empties it
 * between steps, so each comparison covers only what happened since the previous one. Later cases
 * turn to references to destroyed objects, scene loads and reparenting. Two timings matter
 * throughout: activation calls back at once, while Start, the teardown after Destroy and scene
 * loads requested with LoadScene wait for a frame to run.
 */
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registered.h"
#include "tests/core/EngineFixture.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

class Lifecycle : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Must be set before a test adds a recorder: Recorder copies this pointer when constructed,
    // and its Awake already writes through it.
    Recorder::defaultJournal = &journal_;
  }
  void TearDown() override {
    // Recorders already made keep their own copy of the pointer, so their OnDisable and OnDestroy
    // during the unload below still reach journal_, which outlives TearDown.
    Recorder::defaultJournal = nullptr;
    EngineFixture::TearDown();
  }
  Recorder& Add(GameObject& object) { return object.AddComponent<Recorder>(); }
  Journal Take() { return std::exchange(journal_, {}); }
  Journal journal_;
};

TEST_F(Lifecycle, AwakeAndEnableAreSynchronousStartWaitsForTheStartPhase) {
  GameObject& a = scene().CreateObject("A");
  Add(a);
  EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable"}));
  Frames(1);
  // The start phase comes before Update within a frame, so the first frame delivers both.
  EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update"}));
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"A.Update"}));
}

TEST_F(Lifecycle, ActivationWalksTheHierarchyParentFirstAndOnlyOnce) {
  GameObject& parent = scene().CreateObject("P");
  parent.SetActive(false);
  GameObject& child = scene().CreateObject("C", &parent);
  Add(parent);
  Add(child);
  EXPECT_TRUE(Take().empty()) << "nothing wakes inside an inactive parent";
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"P.OnDisable", "C.OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"P.OnEnable", "C.OnEnable"})) << "Awake runs once";
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"P.Start", "C.Start", "P.Update", "C.Update"}));
}

TEST_F(Lifecycle, AnInactiveChildStaysAsleepWhenItsParentWakes) {
  GameObject& parent = scene().CreateObject("P");
  GameObject& child = scene().CreateObject("C", &parent);
  child.SetActive(false);
  Add(child);
  // Toggling the parent must not wake C, whose own active flag is still off.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(Take().empty());
  child.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"C.Awake", "C.OnEnable"}));
}

TEST_F(Lifecycle, ComponentsEnabledDuringTheStartPhaseStartInTheSamePhase) {
  GameObject& late = scene().CreateObject("Late");
  late.SetActive(false);
  Add(late);
  GameObject& first = scene().CreateObject("First");
  Add(first).onStart = [&](Recorder&) { late.SetActive(true); };
  // Drops First's Awake and OnEnable, which ran while the recorder was being added.
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"First.Start", "Late.Awake", "Late.OnEnable", "Late.Start",
                             "First.Update", "Late.Update"}));
}

TEST_F(Lifecycle, ADisabledBehaviourSkipsStartUntilEnabled) {
  GameObject& a = scene().CreateObject("A");
  Recorder& recorder = Add(a);
  recorder.SetEnabled(false);
  // Clears Awake, OnEnable and the OnDisable caused by switching the behaviour off, so the two
  // frames below must add nothing.
  Take();
  Frames(2);
  EXPECT_EQ(Take(), (Journal{})) << "disabled before its first start phase";
  recorder.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"A.OnEnable", "A.Start", "A.Update"}));
}

TEST_F(Lifecycle, DestroyStopsCallbacksAtOnceAndTearsDownAtTheEndOfTheFrame) {
  GameObject& victim = scene().CreateObject("V");
  Add(victim);
  GameObject& killer = scene().CreateObject("K");
  Ref<GameObject> victimRef(victim);
  Recorder& k = Add(killer);
  Frames(1);
  Take();
  k.onUpdate = [&](Recorder&) {
    // The reference tests false once V is destroyed, which keeps later frames from destroying it
    // again.
    if (victimRef) Destroy(*victimRef);
  };
  // The killer joined the update list after the victim, so the victim still updates this
  // frame; from the next frame it is gone.
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"V.Update", "K.Update", "V.OnDisable", "V.OnDestroy"}));
  EXPECT_FALSE(victimRef.IsAlive());
  EXPECT_EQ(scene().Find("V"), nullptr);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"K.Update"}));
}

TEST_F(Lifecycle, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  GameObject& broken = scene().CreateObject("Broken");
  Ref<GameObject> gone;
  {
    GameObject& temporary = scene().CreateObject("Temporary");
    gone = Ref<GameObject>(temporary);
    Destroy(temporary);
  }
  // Recorder notes Update before calling this hook, so "Broken.Update" is in the journal even when
  // using the dead reference throws. Healthy follows Broken in the update order and must still be
  // called in both frames.
  Add(broken).onUpdate = [&](Recorder&) { gone->SetActive(true); };
  GameObject& healthy = scene().CreateObject("Healthy");
  Add(healthy);
  Take();
  Frames(2);
  EXPECT_EQ(Take(), (Journal{"Broken.Start", "Healthy.Start", "Broken.Update", "Healthy.Update",
                             "Broken.Update", "Healthy.Update"}));
  EXPECT_TRUE(Log::Saw("Recorder on 'Broken' failed in Update", LogLevel::Error));
  EXPECT_TRUE(Log::Saw("has been destroyed", LogLevel::Error));
}

TEST_F(Lifecycle, AnEmptyRefSaysItWasNeverSet) {
  Ref<GameObject> never;
  EXPECT_TRUE(never.IsEmpty());
  EXPECT_FALSE(never.IsAlive());
  EXPECT_THROW(never.Get(), MissingReference);
  try {
    never.Get();
  } catch (const MissingReference& error) {
    EXPECT_NE(std::string(error.what()).find("never set"), std::string::npos);
  }
}

TEST_F(Lifecycle, GetChildOutsideTheListThrowsWithTheObjectAndIndex) {
  GameObject& parent = scene().CreateObject("Panel");
  scene().CreateObject("Only", &parent);
  EXPECT_EQ(parent.GetChild(0).Name(), "Only");
  try {
    parent.GetChild(1);
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "'Panel' has no child at index 1 (it has 1)");
  }
}

// A component with a registered instance, as the game's controllers keep one.
class Controller : public Behaviour {
 public:
  static Ref<Controller> Instance;
  // Registering in Awake means the reference is already set when AddComponent returns on an active
  // object.
  void Awake() override { RegisterInstance(Instance, *this); }
};
Ref<Controller> Controller::Instance;

TEST_F(Lifecycle, ASceneLoadKillsRefsKeepsStaticsAndTheNextInstanceRegisters) {
  engine_.Scenes().RegisterBuilder(
      "WithController", [](Scene& s) { s.CreateObject("Controller").AddComponent<Controller>(); });
  ASSERT_TRUE(engine_.Scenes().LoadNow("WithController"));
  Controller* first = Controller::Instance.TryGet();
  ASSERT_NE(first, nullptr);
  Ref<GameObject> object(first->gameObject());
  static int survivingStatic = 0;
  survivingStatic = 41;

  // LoadScene only queues the change, unlike LoadNow above, so the old scene and its objects live
  // until the next frame.
  ASSERT_TRUE(engine_.Scenes().LoadScene("Other"));
  EXPECT_TRUE(object.IsAlive()) << "the load waits for the next frame";
  Frames(1);
  EXPECT_FALSE(object.IsAlive());
  EXPECT_FALSE(Controller::Instance.IsAlive()) << "the static points at a destroyed object";
  EXPECT_EQ(survivingStatic, 41);
  EXPECT_EQ(engine_.ActiveScene()->name(), "Other");
  EXPECT_EQ(engine_.ActiveScene()->buildIndex(), 1);

  // The registration rule: the new scene's controller replaces the dead one.
  engine_.Scenes().LoadScene("WithController");
  Frames(1);
  EXPECT_TRUE(Controller::Instance.IsAlive());
  EXPECT_NE(Controller::Instance.TryGet(), first);
  // The static reference outlives this fixture; clearing it leaves an empty one for later tests.
  Controller::Instance.Reset();
}

TEST_F(Lifecycle, AnUnknownOrBrokenSceneIsRefusedAndTheCurrentOneStays) {
  GameObject& keep = scene().CreateObject("Keep");
  Ref<GameObject> kept(keep);
  EXPECT_FALSE(engine_.Scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(Log::Saw("Scene \"Nowhere\" cannot be loaded", LogLevel::Error));
  // This builder is registered but fails after creating one object, so the failure comes while the
  // scene is being built, and the half-made scene must not replace the current one.
  engine_.Scenes().RegisterBuilder("Broken", [](Scene& s) {
    s.CreateObject("Half");
    throw std::runtime_error("Broken.json: /objects/0: no such thing");
  });
  engine_.Scenes().LoadScene("Broken");
  Frames(1);
  EXPECT_TRUE(kept.IsAlive());
  EXPECT_EQ(engine_.ActiveScene()->name(), "Test");
  EXPECT_TRUE(Log::Saw("Scene \"Broken\" was refused: Broken.json: /objects/0: no such thing",
                       LogLevel::Error));
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivity) {
  GameObject& a = scene().CreateObject("A");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  GameObject& b = scene().CreateObject("B");
  b.transform().SetPosition({0, 0, 5});
  // A sits at x = 10, turned 90 degrees about Y. If B kept its local numbers, its offset of 5
  // along Z would point along the world's X axis, five units from A. SetParent must recompute the
  // local pose to leave B at (0, 0, 5).
  b.SetParent(&a);
  EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.transform().position().z, 5.0f, 1e-4f);
  EXPECT_EQ(b.Path(), "A/B");
  a.SetActive(false);
  EXPECT_FALSE(b.activeInHierarchy());
  // B's own active flag was never cleared, so leaving the inactive parent makes it active again.
  b.SetParent(nullptr);
  EXPECT_TRUE(b.activeInHierarchy());
  EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
}

}  // namespace
}  // namespace engine::testing
