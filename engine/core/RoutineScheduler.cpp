/*
 * Keeps suspended coroutines in a list and resumes each one when its wait is over. Start runs the
 * first step through Resume, which reads the wait the routine left in its promise and has Schedule
 * turn it into a deadline. ResumeDue and ResumeEndOfFrame later pick entries by that deadline or
 * kind. Stopping only marks an entry; Sweep destroys marked coroutine frames, and only while no
 * resume is on the stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->name = std::move(name);
  entry->handle = routine.Release();
  // The entry lives on the heap, so this reference survives when the first step starts more
  // routines and entries_ reallocates.
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  Resume(started);
  if (started.stopped) {
    Sweep();
    return {};
  }
  return RoutineHandle{started.id};
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  ++resuming_;
  // Cleared first so a wait from the previous suspension is not read again; a routine that sets
  // none is treated as waiting for the next frame.
  entry.handle.promise().wait = WaitKind::None;
  entry.handle.resume();
  --resuming_;
  entry.running = false;
  auto& promise = entry.handle.promise();
  if (promise.exception) {
    try {
      std::rethrow_exception(promise.exception);
    } catch (const std::exception& error) {
      Log::Error(entry.owner->Describe() + " failed in routine " +
                 (entry.name.empty() ? std::string("(unnamed)") : entry.name) + ": " +
                 error.what());
    } catch (...) {
      Log::Error(entry.owner->Describe() + " failed in a routine: unknown exception");
    }
    entry.stopped = true;
  }
  if (entry.handle.done()) entry.stopped = true;
  // The routine may have been stopped during its own step, so a stopped entry gets no new deadline
  // even if it suspended normally.
  if (entry.stopped) {
    needsSweep_ = true;
  } else {
    Schedule(entry);
  }
}

void RoutineScheduler::Schedule(Entry& entry) {
  const auto& promise = entry.handle.promise();
  entry.wait = promise.wait;
  // IsDue compares against this frame, so a routine suspended in frame 7 is due in frame 8 at the
  // earliest.
  entry.frame = clock_.frame;
  switch (promise.wait) {
    case WaitKind::ScaledSeconds:
      // With time at 10.0 and a wait of 2.5 seconds, the routine is due once scaled time reaches
      // 12.5, within the epsilon.
      entry.until = clock_.time + promise.seconds;
      break;
    case WaitKind::RealSeconds:
      entry.until = clock_.realTime + promise.seconds;
      break;
    default:
      entry.until = 0.0;
      break;
  }
}

namespace {

bool IsDue(WaitKind wait, double until, uint64_t suspendedFrame, const Clock& clock) {
  // Nothing resumes in the frame it suspended in: even a zero wait lasts until the next frame.
  if (clock.frame <= suspendedFrame) return false;
  switch (wait) {
    case WaitKind::ScaledSeconds:
      return clock.time + Clock::kTimeEpsilon >= until;
    case WaitKind::RealSeconds:
      return clock.realTime + Clock::kTimeEpsilon >= until;
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
    case WaitKind::EndOfFrame:
      // Left to ResumeEndOfFrame, which does not ask IsDue and so can resume a routine in the
      // frame it suspended in.
      return false;
  }
  return false;
}

}  // namespace

void RoutineScheduler::ResumeDue() {
  // Routines started during this pass land beyond count; they already ran their first step in
  // Start.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    // Resuming a coroutine that is already executing is undefined behaviour, so an entry on the
    // stack is passed over.
    if (entry.stopped || entry.running) continue;
    if (IsDue(entry.wait, entry.until, entry.frame, clock_)) Resume(entry);
  }
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped || entry.running || entry.wait != WaitKind::EndOfFrame) continue;
    Resume(entry);
  }
  Sweep();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& entry : entries_) {
    if (entry->id == handle.id) entry->stopped = true;
  }
  needsSweep_ = true;
  Sweep();
}

// Names need not be unique: every routine of this owner with the name is stopped.
void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
  for (auto& entry : entries_) {
    if (entry->owner == &owner && entry->name == name) entry->stopped = true;
  }
  needsSweep_ = true;
  Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  bool any = false;
  for (auto& entry : entries_) {
    if (entry->owner == &owner && !entry->stopped) {
      entry->stopped = true;
      any = true;
    }
  }
  if (!any) return;
  needsSweep_ = true;
  Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  // A stopped entry can stay listed until the next sweep, so presence alone does not mean running.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& entry) { return entry->id == handle.id && !entry->stopped; });
}

int RoutineScheduler::CountRunning(const Component& owner, const std::string& name) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
    return entry->owner == &owner && entry->name == name && !entry->stopped;
  }));
}

void RoutineScheduler::Sweep() {
  // A routine that is on the stack (it stopped itself, or stopped another from inside) is
  // destroyed once control is back here.
  if (resuming_ > 0 || !needsSweep_) return;
  // Reset before any frame is destroyed, so a stop made by a destructor below can ask for another
  // sweep.
  needsSweep_ = false;
  std::vector<std::unique_ptr<Entry>> finished;
  // The stable partition keeps the survivors in start order, which is also the order they resume
  // in.
  auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                     [](const auto& entry) { return !entry->stopped; });
  std::move(split, entries_.end(), std::back_inserter(finished));
  entries_.erase(split, entries_.end());
  // Destroying a frame runs its locals' destructors, which may start or stop routines.
  for (auto& entry : finished) entry->handle.destroy();
}

void RoutineScheduler::Clear() {
  for (auto& entry : entries_) entry->stopped = true;
  needsSweep_ = true;
  // The marked entries stay listed, since one of them is executing; a later Sweep at depth zero
  // destroys them.
  if (resuming_ > 0) return;
  Sweep();
}

}  // namespace engine
