/*
 * Finds objects by path, runs postponed reference steps and builds the JSON paths that errors
 * carry. Lookups see only roots passed to AddRoot, so roots must be registered before the deferred
 * steps that search them run.
 */
#include "engine/scene/LoadContext.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneError.h"

namespace engine {

void LoadContext::Fail(const std::string& at, const std::string& problem) const {
  throw SceneError(file_, at, problem);
}

// Roots may share a name: when the rest of the path is not found under one, the search goes on to
// the next.
GameObject* LoadContext::FindObject(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->Name() != head) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& LoadContext::ResolveObject(const std::string& at, std::string_view path) const {
  GameObject* found = FindObject(path);
  if (found == nullptr) Fail(at, "no object \"" + std::string(path) + "\"");
  return *found;
}

void LoadContext::RunDeferred() {
  // Index loop: a step may defer more (an event's target found, then its component).
  for (size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out first, because a step that calls Defer can reallocate the vector and would destroy
    // the function while it runs.
    std::function<void()> step = std::move(deferred_[i]);
    step();
  }
  deferred_.clear();
}

// Escapes in one pass, so the tilde of an escape is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string JsonPath(const std::string& at, std::string_view key) {
  std::string path = at + "/";
  for (char c : key) {
    if (c == '~') {
      path += "~0";
    } else if (c == '/') {
      path += "~1";
    } else {
      path += c;
    }
  }
  return path;
}

std::string JsonPath(const std::string& at, size_t index) {
  return at + "/" + std::to_string(index);
}

}  // namespace engine
