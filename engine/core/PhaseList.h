#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that take part in one per-frame callback, in the order they joined. Leaving
// leaves a hole that is compacted after the pass, so the list can change while it is walked.
class PhaseList {
 public:
  // `slotOf` picks which of the component's slot numbers this list uses.
  explicit PhaseList(int slotIndex) : slotIndex_(slotIndex) {}

  void Add(Component& component);
  void Remove(Component& component);
  // Visits members present when the pass began; members that leave during it are skipped.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
      if (Component* component = items_[i]) fn(*component);
    }
    --walking_;
    if (walking_ == 0 && holes_ > 0) Compact();
  }
  size_t Size() const { return items_.size() - holes_; }
  // The earliest member still present, or nullptr.
  Component* First() const;
  void Clear();

 private:
  void Compact();

  int slotIndex_;
  std::vector<Component*> items_;
  size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace engine
