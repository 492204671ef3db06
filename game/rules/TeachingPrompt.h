#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/school/SlowMotion.h"

namespace game {

// The slow-motion teaching prompt of the rule checks: on entry the check shows its prompt and
// the game slides into slow motion so the learner has time to read it; the prompt's button
// (`used`) restores normal speed. The checks differ only in how deep the slow motion goes, which
// clock the ramps run on and whether the prompt dismisses itself, so each passes a `Pace`.
// Checks that prompt while another check's prompt is up wait in line, hidden: two cards in one
// place read as one, and Enter would dismiss only the top one. Dismissing a prompt hands the
// slow motion to the next in line instead of restoring normal speed in between.
class TeachingPrompt : public SlowMotion {
 public:
  // Game seconds (or real seconds, for a real-time prompt) a ramp of the time scale takes.
  static constexpr float kRampSeconds = 0.5f;
  // After a restore the routine stays alive this long, so a second press finds it running.
  static constexpr double kRestoreHoldSeconds = 1.0;
  // A self-dismissing prompt goes this many real seconds after it showed.
  static constexpr double kDismissDelay = 3.0;

  struct Pace {
    float slowScale = 0.5f;
    // Ramps advance by the real frame time and the restore holds for real seconds; otherwise
    // by game time, so a ramp runs slower in real time the deeper the slow motion gets.
    bool realTime = false;
    // Ends the slow motion at once kDismissDelay real seconds after the prompt showed.
    bool autoDismiss = false;
  };

  static void Reflect(engine::TypeBuilder<TeachingPrompt>& b);

  // The prompt's button: hides the prompt and ramps back to normal speed from wherever the
  // slow-down has got to.
  void used();

  // The prompt's slow motion, from showing the prompt until it is dismissed or retired.
  std::optional<float> HeldTimeScale() const override;

  // For drivers and tests that read the check.
  bool PromptDismissed() const { return times != 0; }
  // Entered while another check's prompt was up, and not shown yet.
  bool PromptWaiting() const { return waiting_; }
  // The prompt object the scene gave this check.
  virtual engine::GameObject& Prompt() = 0;

 protected:
  explicit TeachingPrompt(Pace pace) : pace_(pace) {}

  // Shows the prompt and starts the ramp: a slow-down until the prompt is dismissed, a restore
  // after, so a second visit to a check whose prompt was dismissed brings back normal speed.
  void Teach();
  // The car has left the zone: a prompt still waiting in line has missed its moment.
  void LeaveLine() { waiting_ = false; }
  // The check is about to go: a prompt still up goes with it, and the slow motion passes to the
  // next in line or ends at once, since this check's routines end with it.
  void Retire();

  engine::Routine ScaleTime();
  engine::Routine DismissAfterDelay(float delay);

  // 0 until the prompt is dismissed, then 1 for good.
  int times = 0;
  // The ramp started last; empty once the auto-dismiss has stopped it.
  engine::RoutineHandle co;

 private:
  float RampTarget(bool restore) const;
  // Shows the prompt and starts its ramp (and its auto-dismiss).
  void Show();
  // After this check's prompt has gone: the check that has waited longest shows its prompt and
  // takes the slow motion on from where it is. False when no one waits.
  bool HandOn();
  // Another live check of the scene whose prompt is up.
  bool OtherPromptUp();

  Pace pace_;
  bool waiting_ = false;
  // From showing the prompt until it is dismissed or retired: the slow motion is this check's.
  bool holding_ = false;
  // When the prompt joined the line, in real seconds: the longest waiting shows first.
  double waitingSince_ = 0.0;
};

}  // namespace game
