#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A list the level author fills in the scene (levels, prices, verdict objects). Game code
// indexes it without range checks of its own, so a bad index fails here with the list's name,
// the index and the size ("Levels[7] is outside the list of 6") instead of reading past the end.
template <class T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  List() = default;
  explicit List(std::string name) : name_(std::move(name)) {}
  List(std::initializer_list<T> items) : items_(items) {}
  List(std::string name, std::initializer_list<T> items) : name_(std::move(name)), items_(items) {}

  // The name errors use; the scene loader gives every list its field's name.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  template <std::integral I>
  T& operator[](I index) {
    return items_[Checked(index)];
  }
  template <std::integral I>
  const T& operator[](I index) const {
    return items_[Checked(index)];
  }
  T& front() { return (*this)[0]; }
  T& back() { return (*this)[static_cast<std::ptrdiff_t>(items_.size()) - 1]; }

  size_t size() const { return items_.size(); }
  // The size as the int that game code counts with.
  int Count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

  void push_back(T item) { items_.push_back(std::move(item)); }
  void clear() { items_.clear(); }
  void resize(size_t size) { items_.resize(size); }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  const std::vector<T>& Items() const { return items_; }
  std::vector<T>& MutableItems() { return items_; }

 private:
  template <std::integral I>
  size_t Checked(I index) const {
    if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, items_.size())) {
      throw std::out_of_range((name_.empty() ? std::string("list") : name_) + "[" +
                              std::to_string(index) + "] is outside the list of " +
                              std::to_string(items_.size()));
    }
    return static_cast<size_t>(index);
  }

  std::string name_;
  std::vector<T> items_;
};

}  // namespace engine
