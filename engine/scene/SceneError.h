#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Scene data that cannot be loaded: names the file, the JSON path of the faulty value and what
// is wrong with it ("content/scenes/GamePlay.json: /objects/3/components/0/Levels/2: no object
// \"Level2\"").
class SceneError : public std::runtime_error {
 public:
  SceneError(std::string file, std::string at, std::string problem)
      : std::runtime_error(Compose(file, at, problem)),
        file_(std::move(file)),
        at_(std::move(at)),
        problem_(std::move(problem)) {}

  const std::string& file() const { return file_; }
  const std::string& at() const { return at_; }
  const std::string& problem() const { return problem_; }

 private:
  static std::string Compose(const std::string& file, const std::string& at,
                             const std::string& problem) {
    return file + ": " + (at.empty() ? "" : at + ": ") + problem;
  }

  std::string file_;
  std::string at_;
  std::string problem_;
};

}  // namespace engine
