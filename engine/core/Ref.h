#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

// A weak reference to an engine object. It reads as dead once the object is destroyed (for
// example by a scene load) and throws MissingReference when a dead or empty one is used.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object != nullptr) {
      ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(object)->shared_from_this());
      set_ = true;
    }
  }
  Ref(T& object) : Ref(&object) {}
  Ref(const std::shared_ptr<T>& object) : ptr_(object), set_(object != nullptr) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : ptr_(other.Weak()), set_(!other.IsEmpty()) {}

  bool IsAlive() const {
    auto locked = ptr_.lock();
    return locked && !static_cast<const Object*>(locked.get())->IsDestroyed();
  }
  explicit operator bool() const { return IsAlive(); }
  // Empty: never pointed at anything (an authoring gap), as opposed to dead.
  bool IsEmpty() const { return !set_; }

  // The object, or nullptr if dead: for code that checks on purpose.
  T* TryGet() const { return IsAlive() ? ptr_.lock().get() : nullptr; }

  T& Get() const {
    T* object = TryGet();
    if (object == nullptr) {
      throw MissingReference(IsEmpty() ? "The reference to a " + TypeNameOf<T>() + " was never set"
                                       : "The " + TypeNameOf<T>() +
                                             " has been destroyed but is still being used");
    }
    return *object;
  }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }

  // Refs compare by identity; two dead Refs to different objects stay different.
  friend bool operator==(const Ref& a, const Ref& b) {
    return !a.ptr_.owner_before(b.ptr_) && !b.ptr_.owner_before(a.ptr_);
  }
  friend bool operator==(const Ref& a, const T* b) {
    return a.TryGet() == b && (b || !a.IsAlive());
  }

  const std::weak_ptr<T>& Weak() const { return ptr_; }
  void Reset() {
    ptr_.reset();
    set_ = false;
  }

 private:
  std::weak_ptr<T> ptr_;
  bool set_ = false;
};

// Casts a Ref down the hierarchy; an empty Ref if the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(std::dynamic_pointer_cast<U>(ref.Weak().lock()));
}

}  // namespace engine
