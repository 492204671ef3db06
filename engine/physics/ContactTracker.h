#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

class Collider;

// Turns the contacts found in each physics step into the callbacks the game gets. Trigger
// overlaps are compared with the previous step's: a new pair enters, a pair seen again stays,
// a pair gone exits. Solid contacts flicker while bodies push and bounce against each other, so
// a pair only counts as a new collision after it has been apart for kStepsApartForNewContact
// steps.
class ContactTracker {
 public:
  // Half a second at the usual step: a body rocking over a low kerb, or springing back against a
  // wall it leans on, touches again sooner than that, and that is still the one bump.
  static constexpr uint64_t kStepsApartForNewContact = 25;

  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    Kind kind;
    // For trigger events `first` is the trigger (or one of two triggers).
    Collider* first;
    Collider* second;
    // Collision enter only: a contact point, the normal pointing from second to first, and
    // the velocity of second relative to first just before the step.
    Vec3 point;
    Vec3 normal;
    Vec3 relativeVelocity;
  };

  // This step, `trigger` overlaps `other`.
  void Overlapping(Collider& trigger, Collider& other);
  // This step, two solid colliders touch.
  void Touching(Collider& first, Collider& second, Vec3 point, Vec3 normalTowardsFirst,
                Vec3 relativeVelocity);

  // Closes the step and lists its callbacks in the order they go out: exits first, then
  // enters and stays in the order the pairs were reported, then new collisions.
  const std::vector<Event>& FinishStep();

  // The collider left the world: its pairs end without an exit and are never reported again.
  void Forget(const Collider& collider);

  size_t OverlapCount() const { return previousOverlaps_.size(); }

 private:
  using Key = std::pair<const Collider*, const Collider*>;
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  struct Pair {
    Collider* first;
    Collider* second;
  };
  static Key KeyOf(const Collider& a, const Collider& b);

  uint64_t step_ = 1;
  std::vector<Pair> overlaps_;
  std::unordered_set<Key, KeyHash> overlapKeys_;
  std::vector<Pair> previousOverlaps_;
  std::unordered_set<Key, KeyHash> previousOverlapKeys_;
  // The last step each solid pair touched.
  std::unordered_map<Key, uint64_t, KeyHash> lastTouch_;
  std::vector<Event> newCollisions_;
  std::vector<Event> events_;
};

}  // namespace engine
