#pragma once

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/PhaseList.h"

namespace engine {

class Component;

// Every component of a scene, grouped by its concrete type, so that looking components up by
// type costs about the number of matches instead of a walk of the whole tree with a cast at
// every component. Whether a concrete type counts as a looked-for type (a base class or an
// interface) is decided once, on the first component of that type the look-up meets.
class ComponentIndex {
 public:
  using IsA = bool (*)(const Component&);

  void Add(Component& component);
  void Remove(Component& component);
  void Clear();

  // Every indexed component of a type for which `isA` holds, grouped by concrete type (in the
  // order the types first appeared), each group in the order its components were added.
  // `query` names the looked-for type; `isA` must always answer the same for one query.
  template <class Fn>
  void ForEach(std::type_index query, IsA isA, Fn&& fn) const {
    for (uint32_t bucket : Matching(query, isA)) buckets_[bucket].ForEach(fn);
  }

  size_t Size() const;

 private:
  struct Query {
    std::vector<uint32_t> matching;
    // Types not yet decided: they had no components when last asked.
    std::vector<uint32_t> undecided;
    size_t seenBuckets = 0;
  };

  const std::vector<uint32_t>& Matching(std::type_index query, IsA isA) const;
  // A component of the bucket to ask `isA`, or nullptr when it is empty now.
  Component* Sample(uint32_t bucket) const;

  std::unordered_map<std::type_index, uint32_t> bucketOf_;
  // mutable: ForEach walks them without changing them; PhaseList's walk keeps its own count.
  mutable std::vector<PhaseList> buckets_;
  mutable std::unordered_map<std::type_index, Query> queries_;
};

}  // namespace engine
