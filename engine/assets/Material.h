#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {

// How a surface looks: a main colour and texture, named float properties ("_Metallic",
// "_Glossiness") and keywords ("_EMISSION"). One material object is shared by every renderer
// that uses it, in every scene.
class Material : public Object {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) {
    color_ = color;
    ++version_;
  }
  Color emissionColor() const { return emission_; }
  void SetEmissionColor(Color color) {
    emission_ = color;
    ++version_;
  }
  const Ref<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(Ref<Texture> texture) {
    mainTexture_ = std::move(texture);
    ++version_;
  }

  float GetFloat(const std::string& property) const {
    auto found = floats_.find(property);
    return found == floats_.end() ? 0.0f : found->second;
  }
  void SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    ++version_;
  }
  bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }

  void EnableKeyword(const std::string& keyword) {
    keywords_.insert(keyword);
    ++version_;
  }
  void DisableKeyword(const std::string& keyword) {
    keywords_.erase(keyword);
    ++version_;
  }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }

  // Changes with every edit, for renderers that cache what they upload.
  uint64_t Version() const { return version_; }

 private:
  Color color_ = Color::White();
  Color emission_ = Color::Black();
  Ref<Texture> mainTexture_;
  std::map<std::string, float> floats_;
  std::set<std::string> keywords_;
  uint64_t version_ = 0;
};

}  // namespace engine
