#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// What reading one scene or prefab file shares across its values: the file name for errors,
// the objects that "#Path" references are looked up in, and the reference steps that wait for
// the second pass, when every object of the file exists.
class LoadContext {
 public:
  // How deep content may nest (objects in objects, sounds layered in sounds): deep enough for
  // anything made by hand; the limit keeps a broken file from exhausting the stack.
  static constexpr int kMaxNesting = 64;

  // Answers whether a scene of that name is in the build list.
  using SceneNames = std::function<bool(const std::string&)>;

  explicit LoadContext(std::string file, SceneNames sceneNames = {})
      : file_(std::move(file)), sceneNames_(std::move(sceneNames)) {}

  const std::string& file() const { return file_; }
  // Whether `name` is a scene the game can load; true when the loader was given no build list
  // (a test building a scene of its own).
  bool KnowsScene(const std::string& name) const { return !sceneNames_ || sceneNames_(name); }

  // Throws SceneError naming the file, the JSON path and the problem.
  [[noreturn]] void Fail(const std::string& at, const std::string& problem) const;

  void AddRoot(GameObject& root) { roots_.push_back(&root); }
  // An object by path from one of the file's roots ("Canvas/CompletePanel"), or nullptr.
  GameObject* FindObject(std::string_view path) const;
  // The same, failing with `no object "path"` at `at`.
  GameObject& ResolveObject(const std::string& at, std::string_view path) const;

  // A step of the second pass, run in the order the values appear in the file.
  void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
  void RunDeferred();

 private:
  std::string file_;
  SceneNames sceneNames_;
  std::vector<GameObject*> roots_;
  std::vector<std::function<void()>> deferred_;
};

// "/objects/3" + "components" → "/objects/3/components"; JSON pointer escapes included.
std::string JsonPath(const std::string& at, std::string_view key);
std::string JsonPath(const std::string& at, size_t index);

}  // namespace engine
