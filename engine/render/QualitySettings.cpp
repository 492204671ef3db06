/*
 * Reads and changes the one QualityState held by the render system of the current engine. Getters
 * and setters reach it through State on each call, so nothing is cached here and a change shows at
 * the next read. Numeric and enum setters pass through SetChecked, which stores or refuses the
 * value; choosing a level replaces the whole state, so single overrides must come after it.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

QualityState& State() {
  return RenderSystem::ForSettings(Engine::Current()).quality();
}

// Stores `value` in `slot` when it is one of the allowed values; otherwise logs what was refused
// and keeps the old one, so a bad stored setting never leaves the renderer in a strange state.
template <class T>
void SetChecked(T& slot, T value, bool allowed, const char* what, const char* range) {
  // The slot is untouched on refusal, so the message can still report the kept value. Enums are
  // logged as their numbers.
  if (!allowed) {
    Log::Error(std::string("QualitySettings: ") + what + " " +
               std::to_string(static_cast<int>(value)) + " is not one of " + range + "; kept " +
               std::to_string(static_cast<int>(slot)));
    return;
  }
  slot = value;
}

}  // namespace

// The position in the list is the level number, so the order must match the cases in Level and the
// length must match kLevelCount.
const std::vector<std::string>& QualitySettings::Names() {
  static const std::vector<std::string> names{"Low", "Medium", "High"};
  return names;
}

// Starts from the defaults of QualityState, so a field that a case leaves out keeps its default:
// vertexLight is true only for level 0.
QualityState QualitySettings::Level(int level) {
  QualityState state;
  state.level = level;
  switch (level) {
    case 0:
      state.masterTextureLimit = 1;
      state.shadows = ShadowQuality::Disable;
      state.shadowResolution = ShadowResolution::Low;
      state.antiAliasing = 0;
      state.shadowDistance = 30.0f;
      state.vertexLight = true;
      break;
    case 1:
      state.masterTextureLimit = 0;
      state.shadows = ShadowQuality::HardOnly;
      state.shadowResolution = ShadowResolution::Medium;
      state.antiAliasing = 0;
      state.shadowDistance = 45.0f;
      break;
    // Level 2, and also any number outside 0..2, which stays in state.level as given;
    // SetQualityLevel does its range check before calling here.
    default:
      state.masterTextureLimit = 0;
      state.shadows = ShadowQuality::All;
      state.shadowResolution = ShadowResolution::High;
      state.antiAliasing = 2;
      state.shadowDistance = 70.0f;
      break;
  }
  return state;
}

int QualitySettings::GetQualityLevel() {
  return State().level;
}

void QualitySettings::SetQualityLevel(int level) {
  // Checked on a copy, so a refused level leaves the state alone: with level 1 set, asking for 5
  // keeps the copy at 1, which differs from 5, and nothing is assigned. Asking for the current
  // level again does pass, and resets any single overrides.
  int checked = State().level;
  SetChecked(checked, level, level >= 0 && level < kLevelCount, "quality level", "0, 1, 2");
  if (checked == level) State() = Level(level);
}

int QualitySettings::masterTextureLimit() {
  return State().masterTextureLimit;
}

void QualitySettings::SetMasterTextureLimit(int limit) {
  SetChecked(State().masterTextureLimit, limit, limit >= 0 && limit <= 3, "texture limit", "0..3");
}

ShadowQuality QualitySettings::shadows() {
  return State().shadows;
}

void QualitySettings::SetShadows(ShadowQuality shadows) {
  // An enum can be cast from any stored integer, so its number is checked too.
  const int value = static_cast<int>(shadows);
  SetChecked(State().shadows, shadows, value >= 0 && value <= 2, "shadow quality",
             "0 (off), 1 (hard only), 2 (all)");
}

ShadowResolution QualitySettings::shadowResolution() {
  return State().shadowResolution;
}

void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
  const int value = static_cast<int>(resolution);
  SetChecked(State().shadowResolution, resolution, value >= 0 && value <= 3, "shadow resolution",
             "0 (low) .. 3 (very high)");
}

int QualitySettings::antiAliasing() {
  return State().antiAliasing;
}

// A single sample is refused; off is written as 0.
void QualitySettings::SetAntiAliasing(int samples) {
  SetChecked(State().antiAliasing, samples,
             samples == 0 || samples == 2 || samples == 4 || samples == 8, "samples per pixel",
             "0, 2, 4, 8");
}

bool QualitySettings::vertexLight() {
  return State().vertexLight;
}

void QualitySettings::SetVertexLight(bool perVertex) {
  State().vertexLight = perVertex;
}

int QualitySettings::ShadowMapSize(ShadowResolution resolution) {
  switch (resolution) {
    case ShadowResolution::Low:
      return 512;
    case ShadowResolution::Medium:
      return 1024;
    case ShadowResolution::High:
      return 2048;
    case ShadowResolution::VeryHigh:
      return 4096;
  }
  // Reached only by a number that names no enumerator, which gets the Medium size.
  return 1024;
}

// Refers to the live state, so later setter calls show through it; copy it to keep a snapshot.
const QualityState& QualitySettings::Current() {
  return State();
}

}  // namespace engine
