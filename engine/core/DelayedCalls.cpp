/*
 * Keeps named component calls in a flat list and runs those whose scaled time has come. Cancelling
 * only marks an entry; RunDue skips marked entries and erases them at its end, so a cancel from
 * inside a call moves nothing in the list.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

bool DelayedCalls::Schedule(Component& owner, const std::string& operation, double delay,
                            double interval) {
  const Operation* op = owner.Type().FindOperation(operation);
  if (op == nullptr || op->argument != ArgumentKind::None) {
    Log::Error(owner.Describe() + " has no operation \"" + operation +
               "\" without arguments to call later");
    return false;
  }
  // A negative delay counts as zero and a negative interval as one-off. The current frame is
  // recorded so that even a zero delay waits for a later frame.
  calls_.push_back(Call{&owner, op, clock_.time + std::max(0.0, delay), std::max(0.0, interval),
                        clock_.frame, nextOrder_++});
  return true;
}

void DelayedCalls::Cancel(const Component& owner, const std::string& operation) {
  for (Call& call : calls_) {
    if (call.owner == &owner && call.operation->name == operation) call.cancelled = true;
  }
}

void DelayedCalls::CancelAll(const Component& owner) {
  for (Call& call : calls_) {
    if (call.owner == &owner) call.cancelled = true;
  }
}

bool DelayedCalls::IsScheduled(const Component& owner, const std::string& operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner == &owner && call.operation->name == operation;
  });
}

void DelayedCalls::RunDue() {
  // Calls made now may schedule or cancel others, so pick one due call at a time: the earliest
  // due, then the earliest scheduled.
  for (;;) {
    Call* next = nullptr;
    for (Call& call : calls_) {
      if (call.cancelled || call.scheduledFrame >= clock_.frame ||
          call.due > clock_.time + Clock::kTimeEpsilon)
        continue;
      if (next == nullptr || call.due < next->due ||
          (call.due == next->due && call.order < next->order)) {
        next = &call;
      }
    }
    if (next == nullptr) break;
    // Copied before the call, because op->call may schedule more and reallocate calls_, leaving
    // next dangling.
    Component* owner = next->owner;
    const Operation* op = next->operation;
    if (next->interval > 0.0) {
      // Counting from the old due time avoids drift: due 1.0 with interval 0.5, run at 1.02, is
      // next due at 1.5. Recording the frame limits a repeating call to once a frame and lets the
      // loop end.
      next->due += next->interval;
      next->scheduledFrame = clock_.frame;
    } else {
      next->cancelled = true;
    }
    Guarded(*owner, op->name.c_str(), [&] { op->call(*owner, Argument{}); });
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
      calls_.end());
}

}  // namespace engine
