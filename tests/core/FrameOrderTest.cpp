#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Routine.h"
#include "tests/core/EngineFixture.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// A subsystem that notes each point at which it joins the frame.
class JournalSystem : public EngineSystem {
 public:
  explicit JournalSystem(Journal& journal) : journal_(journal) {}
  void FixedStep(Scene&, double) override { journal_.push_back("system.FixedStep"); }
  void InputPhase(Scene&) override { journal_.push_back("system.Input"); }
  void Draw(Scene&) override { journal_.push_back("system.Draw"); }

 private:
  Journal& journal_;
};

// A behaviour that notes every per-frame callback and, once started, keeps one routine of each
// kind and one delayed call waiting, so a single frame shows where each of them runs.
class FramePhases : public Behaviour {
 public:
  static inline Journal* journal = nullptr;

  static void Reflect(TypeBuilder<FramePhases>& b) { b.Op("Delayed", &FramePhases::Delayed); }

  // Destroyed during this behaviour's next Update.
  GameObject* victim = nullptr;

  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (victim != nullptr) Destroy(*std::exchange(victim, nullptr));
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Delayed() { Note("delayed call"); }

  void Arm() {
    StartRoutine(NextFrameRoutine());
    StartRoutine(EndOfFrameRoutine());
    Invoke("Delayed", 0.0);
  }

 private:
  Routine NextFrameRoutine() {
    co_await NextFrame();
    Note("routine after NextFrame");
  }
  Routine EndOfFrameRoutine() {
    co_await EndOfFrame();
    Note("routine after EndOfFrame");
  }
  void Note(const std::string& what) {
    if (journal) journal->push_back(gameObject().Name() + "." + what);
  }
};

class FrameOrder : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    FramePhases::journal = &journal_;
    engine_.AddSystem(std::make_unique<JournalSystem>(journal_));
  }
  void TearDown() override {
    EngineFixture::TearDown();
    FramePhases::journal = nullptr;
  }
  Journal Take() { return std::exchange(journal_, {}); }

  Journal journal_;
};

// One frame of exactly one fixed step, with a routine of each kind and a delayed call waiting
// and an object destroyed during Update: the journal is the frame's order, phase by phase.
TEST_F(FrameOrder, OneFrameRunsEveryPhaseInItsPlace) {
  FramePhases& phases = scene().CreateObject("P").AddComponent<FramePhases>();
  FramePhases& doomed = scene().CreateObject("Q").AddComponent<FramePhases>();
  engine_.Frame(0.02);  // the start phase, and one fixed step that empties the accumulator
  Take();

  phases.Arm();
  phases.victim = &doomed.gameObject();
  engine_.Frame(0.02);

  EXPECT_EQ(Take(), (Journal{
                        "P.FixedUpdate",
                        "Q.FixedUpdate",
                        "system.FixedStep",
                        "system.Input",
                        "P.Update",
                        "P.routine after NextFrame",
                        "P.delayed call",
                        "P.LateUpdate",
                        "system.Draw",
                        "P.routine after EndOfFrame",
                        "Q.OnDisable",
                        "Q.OnDestroy",
                    }))
      << "a destroyed object gets no callback after its destruction but its last two, at the end";
}

}  // namespace
}  // namespace engine::testing
