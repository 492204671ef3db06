/*
 * Files each component in a bucket for its concrete type and answers look-ups by testing one
 * sample per bucket. The bucket number is kept with the component, so removal needs no search by
 * type, and queries cache the numbers of the buckets that matched. Buckets stay in place, even
 * when empty, until Clear, which keeps those cached numbers valid.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/PhaseSlots.h"

namespace engine {

namespace {

// Every bucket is a PhaseList keyed on the same slot: a component sits in one bucket only.
constexpr int kIndexSlot = PhaseSlots::kIndexSlot;

}  // namespace

void ComponentIndex::Add(Component& component) {
  int32_t& bucket = PhaseSlots::Bucket(component);
  if (bucket >= 0) return;
  const std::type_index type(typeid(component));
  auto found = bucketOf_.find(type);
  if (found == bucketOf_.end()) {
    found = bucketOf_.emplace(type, static_cast<uint32_t>(buckets_.size())).first;
    buckets_.emplace_back(kIndexSlot);
  }
  bucket = static_cast<int32_t>(found->second);
  buckets_[found->second].Add(component);
}

void ComponentIndex::Remove(Component& component) {
  int32_t& bucket = PhaseSlots::Bucket(component);
  if (bucket < 0) return;
  buckets_[static_cast<size_t>(bucket)].Remove(component);
  bucket = -1;
}

void ComponentIndex::Clear() {
  for (PhaseList& list : buckets_) {
    // A bucket number left at 0 or more would make a later Add return early and a later Remove
    // index into an emptied vector.
    list.ForEach([](Component& component) { PhaseSlots::Bucket(component) = -1; });
    list.Clear();
  }
  buckets_.clear();
  bucketOf_.clear();
  queries_.clear();
}

size_t ComponentIndex::Size() const {
  size_t size = 0;
  for (const PhaseList& list : buckets_) size += list.Size();
  return size;
}

Component* ComponentIndex::Sample(uint32_t bucket) const {
  return buckets_[bucket].First();
}

const std::vector<uint32_t>& ComponentIndex::Matching(std::type_index query, IsA isA) const {
  Query& known = queries_[query];
  if (known.seenBuckets == buckets_.size() && known.undecided.empty()) return known.matching;
  for (size_t bucket = known.seenBuckets; bucket < buckets_.size(); ++bucket) {
    known.undecided.push_back(static_cast<uint32_t>(bucket));
  }
  known.seenBuckets = buckets_.size();
  bool added = false;
  for (size_t i = 0; i < known.undecided.size();) {
    const uint32_t bucket = known.undecided[i];
    const Component* sample = Sample(bucket);
    // An empty bucket has nothing to test, so it stays undecided and is tried again on the next
    // look-up.
    if (sample == nullptr) {
      ++i;
      continue;
    }
    if (isA(*sample)) {
      known.matching.push_back(bucket);
      added = true;
    }
    // The last entry fills the gap and i stays put: with 3, 5, 7, deciding 3 leaves 7, 5, so 7 is
    // tested next.
    known.undecided[i] = known.undecided.back();
    known.undecided.pop_back();
  }
  // Types in the order they first appeared, whatever order they were decided in.
  if (added) std::sort(known.matching.begin(), known.matching.end());
  return known.matching;
}

}  // namespace engine
