#pragma once

#include <memory>
#include <string>

namespace engine {

// Base of everything a Ref can point at: scene objects, components and assets. Ownership stays
// inside the engine (shared_ptr); everyone else holds weak Refs.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Set once the engine has torn the object down; Refs then read as dead even while a
  // last shared_ptr keeps the memory around.
  bool IsDestroyed() const { return destroyed_; }
  void MarkDestroyed() { destroyed_ = true; }

 private:
  std::string name_;
  bool destroyed_ = false;
};

}  // namespace engine
