/*
 * Turns the overlaps and touches reported during a step into enter, stay and exit events.
 * Overlapping and Touching collect pairs, then FinishStep compares them with earlier steps and
 * advances the step count. Overlap lists keep report order while their key sets answer membership,
 * so both must change together.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <functional>

namespace engine {

size_t ContactTracker::KeyHash::operator()(const Key& key) const {
  const size_t a = std::hash<const void*>{}(key.first);
  const size_t b = std::hash<const void*>{}(key.second);
  return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

// Puts the lower address first, so (a, b) and (b, a) share one key; std::less orders even
// unrelated pointers.
ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
  return std::less<const Collider*>{}(&a, &b) ? Key{&a, &b} : Key{&b, &a};
}

void ContactTracker::Overlapping(Collider& trigger, Collider& other) {
  if (overlapKeys_.insert(KeyOf(trigger, other)).second) overlaps_.push_back({&trigger, &other});
}

void ContactTracker::Touching(Collider& first, Collider& second, Vec3 point,
                              Vec3 normalTowardsFirst, Vec3 relativeVelocity) {
  auto [entry, isNew] = lastTouch_.try_emplace(KeyOf(first, second), step_);
  if (!isNew) {
    const uint64_t last = entry->second;
    if (last == step_) return;  // already reported this step by another manifold
    // Stored before the gap test, so a pair touching at every step keeps a gap of 1 however long
    // it lasts.
    entry->second = step_;
    if (step_ - last <= kStepsApartForNewContact) return;  // the same contact, flickering
  }
  newCollisions_.push_back(
      {Kind::CollisionEnter, &first, &second, point, normalTowardsFirst, relativeVelocity});
}

// Exits come first, then enters and stays, then collisions. The returned list holds until the next
// call clears it.
const std::vector<ContactTracker::Event>& ContactTracker::FinishStep() {
  events_.clear();
  for (const Pair& pair : previousOverlaps_) {
    if (!overlapKeys_.contains(KeyOf(*pair.first, *pair.second))) {
      events_.push_back({Kind::TriggerExit, pair.first, pair.second, {}, {}, {}});
    }
  }
  for (const Pair& pair : overlaps_) {
    const bool stayed = previousOverlapKeys_.contains(KeyOf(*pair.first, *pair.second));
    events_.push_back(
        {stayed ? Kind::TriggerStay : Kind::TriggerEnter, pair.first, pair.second, {}, {}, {}});
  }
  events_.insert(events_.end(), newCollisions_.begin(), newCollisions_.end());
  newCollisions_.clear();

  previousOverlaps_.swap(overlaps_);
  previousOverlapKeys_.swap(overlapKeys_);
  overlaps_.clear();
  overlapKeys_.clear();

  // A pair apart this long counts as new when it touches again, so its entry can go.
  std::erase_if(lastTouch_, [this](const auto& entry) {
    return step_ - entry.second > kStepsApartForNewContact;
  });
  ++step_;
  return events_;
}

// Dropping the pairs of both steps means no TriggerExit follows for this collider, and without a
// lastTouch_ entry its next touch counts as new at once.
void ContactTracker::Forget(const Collider& collider) {
  auto involves = [&collider](const auto& pairOrEvent) {
    return pairOrEvent.first == &collider || pairOrEvent.second == &collider;
  };
  std::erase_if(previousOverlaps_, involves);
  std::erase_if(overlaps_, involves);
  auto keyInvolves = [&collider](const Key& key) {
    return key.first == &collider || key.second == &collider;
  };
  std::erase_if(previousOverlapKeys_, keyInvolves);
  std::erase_if(overlapKeys_, keyInvolves);
  std::erase_if(lastTouch_, [&](const auto& entry) { return keyInvolves(entry.first); });
  std::erase_if(newCollisions_, involves);
}

}  // namespace engine
