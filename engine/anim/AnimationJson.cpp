/*
 * Turns animation JSON into clips and animator controllers, failing at the JSON path of the first
 * thing it refuses. LoadAnimationAssets reads a file and registers its clips with Assets, then its
 * controllers; ReadAnimationClip and ReadAnimatorController each read one value. Control runs
 * downwards from controller to states, inline clips, tracks and keys, with one LoadContext passed
 * along and `at` extended at each level. The readers count on LoadContext::Fail not returning, as
 * they go on to use the value without a second check.
 */
#include "engine/anim/AnimationJson.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/StrictObject.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Content of an animation file is read strictly: an object holding only the keys its kind knows.
void RequireObject(const json& value, LoadContext& context, const std::string& at,
                   std::initializer_list<std::string_view> keys) {
  StrictObject(value, context, at).Only(keys);
}

std::string ReadString(const json& value, LoadContext& context, const std::string& at) {
  std::string text;
  ReadValue(value, text, context, at);
  return text;
}

AnimatedProperty ReadProperty(const json& value, LoadContext& context, const std::string& at) {
  static const EnumNames<AnimatedProperty> kNames = {{"position", AnimatedProperty::Position},
                                                     {"rotation", AnimatedProperty::Rotation},
                                                     {"scale", AnimatedProperty::Scale},
                                                     {"colorAlpha", AnimatedProperty::ColorAlpha},
                                                     {"active", AnimatedProperty::Active}};
  AnimatedProperty property = AnimatedProperty::Position;
  Codec<AnimatedProperty>(kNames).Read(value, property, context, at);
  return property;
}

KeyEase ReadEase(const json& value, LoadContext& context, const std::string& at) {
  static const EnumNames<KeyEase> kNames = {
      {"linear", KeyEase::Linear}, {"smooth", KeyEase::Smooth}, {"step", KeyEase::Step}};
  KeyEase ease = KeyEase::Linear;
  Codec<KeyEase>(kNames).Read(value, ease, context, at);
  return ease;
}

Vec3 ReadKeyValue(const json& value, AnimatedProperty property, LoadContext& context,
                  const std::string& at) {
  switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Rotation:
    case AnimatedProperty::Scale: {
      Vec3 vector;
      ReadValue(value, vector, context, at);
      return vector;
    }
    case AnimatedProperty::ColorAlpha: {
      float alpha = 0.0f;
      ReadValue(value, alpha, context, at);
      return Vec3{alpha, 0.0f, 0.0f};
    }
    case AnimatedProperty::Active: {
      bool active = false;
      ReadValue(value, active, context, at);
      return Vec3{active ? 1.0f : 0.0f, 0.0f, 0.0f};
    }
  }
  return Vec3();
}

// The property is read before the keys because it decides how ReadKeyValue reads their values. An
// absent path or ease leaves what AnimationTrack starts with.
AnimationTrack ReadTrack(const json& value, LoadContext& context, const std::string& at) {
  RequireObject(value, context, at, {"path", "property", "ease", "keys"});
  AnimationTrack track;
  // nlohmann's const operator[] must not be asked for a missing key, so the contains test comes
  // first.
  if (value.contains("path")) track.path = ReadString(value["path"], context, JsonPath(at, "path"));
  if (!value.contains("property")) context.Fail(at, "a track needs a \"property\"");
  track.property = ReadProperty(value["property"], context, JsonPath(at, "property"));
  if (value.contains("ease")) track.ease = ReadEase(value["ease"], context, JsonPath(at, "ease"));
  const std::string keysAt = JsonPath(at, "keys");
  // Tests presence, then type, then size, each relying on the one before. An accepted track has at
  // least one key.
  if (!value.contains("keys") || !value["keys"].is_array() || value["keys"].empty()) {
    context.Fail(keysAt, "a track needs a list of [time, value] keys");
  }
  const json& keys = value["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string keyAt = JsonPath(keysAt, i);
    if (!keys[i].is_array() || keys[i].size() != 2) {
      context.Fail(keyAt, "expected a [time, value] pair, got " + DescribeJson(keys[i]));
    }
    Keyframe key;
    ReadValue(keys[i][0], key.time, context, JsonPath(keyAt, size_t{0}));
    if (key.time < 0.0f) context.Fail(JsonPath(keyAt, size_t{0}), "a key time is never negative");
    // Equal times pass: 0, 1, 1 is accepted, while 0, 1, 0.5 fails at the third key. The first key
    // has no predecessor, and back() on an empty vector is undefined.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      context.Fail(JsonPath(keyAt, size_t{0}), "keys must come in ascending time");
    }
    key.value = ReadKeyValue(keys[i][1], track.property, context, JsonPath(keyAt, 1));
    track.keys.push_back(key);
  }
  return track;
}

// A clip comes in three forms: null for a state without one, an object defining it in place, or a
// reference to a clip already in Assets. An inline clip is not registered, so no other state can
// name it.
std::shared_ptr<const AnimationClip> ReadStateClip(const json& value, LoadContext& context,
                                                   const std::string& at) {
  if (value.is_null()) return nullptr;
  if (value.is_object()) return ReadAnimationClip(value, context, at);
  const auto name = ReadReference(value, ReferenceKind::Asset, "AnimationClip", context, at);
  AnimationClip* clip = Assets::Find<AnimationClip>(*name);
  if (clip == nullptr) context.Fail(at, "no AnimationClip named \"" + *name + "\"");
  // Joins the ownership the clip already has; a new shared_ptr made from the raw pointer would
  // delete it a second time.
  return std::static_pointer_cast<const AnimationClip>(clip->shared_from_this());
}

AnimatorState ReadState(const json& value, LoadContext& context, const std::string& at) {
  RequireObject(value, context, at, {"name", "clip", "speed"});
  AnimatorState state;
  if (!value.contains("name")) context.Fail(at, "a state needs a \"name\"");
  state.name = ReadString(value["name"], context, JsonPath(at, "name"));
  if (value.contains("clip"))
    state.clip = ReadStateClip(value["clip"], context, JsonPath(at, "clip"));
  if (value.contains("speed"))
    ReadValue(value["speed"], state.speed, context, JsonPath(at, "speed"));
  return state;
}

// State names are taken as plain text, since this function has no controller to check them
// against. Only "to" is required.
AnimatorTransition ReadTransition(const json& value, LoadContext& context, const std::string& at) {
  RequireObject(value, context, at, {"from", "to", "when"});
  AnimatorTransition transition;
  if (value.contains("from"))
    transition.from = ReadString(value["from"], context, JsonPath(at, "from"));
  if (!value.contains("to")) context.Fail(at, "a transition needs a \"to\" state");
  transition.to = ReadString(value["to"], context, JsonPath(at, "to"));
  if (value.contains("when")) {
    const std::string whenAt = JsonPath(at, "when");
    if (!value["when"].is_object()) {
      context.Fail(whenAt,
                   "expected {\"parameter\": true or false}, got " + DescribeJson(value["when"]));
    }
    // nlohmann's json keeps object members sorted by key, so conditions arrive in name order, not
    // file order: {"b": true, "a": false} gives a, then b.
    for (const auto& [parameter, wanted] : value["when"].items()) {
      bool flag = false;
      ReadValue(wanted, flag, context, JsonPath(whenAt, parameter));
      transition.when.emplace_back(parameter, flag);
    }
  }
  return transition;
}

// Runs a controller building step, turning its refusal into a failure at `at`.
template <class Step>
void Checked(LoadContext& context, const std::string& at, Step&& step) {
  // Only std::invalid_argument is translated; other exceptions pass through unchanged. The step
  // runs before Checked returns, so the callers' lambdas may capture locals by reference.
  try {
    step();
  } catch (const std::invalid_argument& error) {
    context.Fail(at, error.what());
  }
}

}  // namespace

// An empty track list is accepted, unlike an empty key list in ReadTrack: the clip then has length
// 0 and its ClipTime stays 0. Without "loop" the clip does not loop.
std::shared_ptr<AnimationClip> ReadAnimationClip(const json& value, LoadContext& context,
                                                 const std::string& at) {
  RequireObject(value, context, at, {"loop", "tracks"});
  bool loop = false;
  if (value.contains("loop")) ReadValue(value["loop"], loop, context, JsonPath(at, "loop"));
  const std::string tracksAt = JsonPath(at, "tracks");
  if (!value.contains("tracks") || !value["tracks"].is_array()) {
    context.Fail(tracksAt, "a clip needs a list of tracks");
  }
  std::vector<AnimationTrack> tracks;
  for (size_t i = 0; i < value["tracks"].size(); ++i) {
    tracks.push_back(ReadTrack(value["tracks"][i], context, JsonPath(tracksAt, i)));
  }
  return std::make_shared<AnimationClip>(std::move(tracks), loop);
}

// Fills the controller in a fixed order whatever the order in the file: parameters, states,
// transitions, default state. A transition or default state is thus handed over only after all the
// parameters and states it could name.
std::shared_ptr<AnimatorController> ReadAnimatorController(const json& value, LoadContext& context,
                                                           const std::string& at) {
  RequireObject(value, context, at, {"parameters", "defaultState", "states", "transitions"});
  auto controller = std::make_shared<AnimatorController>();
  if (value.contains("parameters")) {
    const std::string parametersAt = JsonPath(at, "parameters");
    if (!value["parameters"].is_object()) {
      context.Fail(parametersAt,
                   "expected {\"name\": initial value}, got " + DescribeJson(value["parameters"]));
    }
    for (const auto& [name, initial] : value["parameters"].items()) {
      bool flag = false;
      ReadValue(initial, flag, context, JsonPath(parametersAt, name));
      controller->AddParameter(name, flag);
    }
  }
  const std::string statesAt = JsonPath(at, "states");
  if (!value.contains("states") || !value["states"].is_array() || value["states"].empty()) {
    context.Fail(statesAt, "an animator needs a list of states");
  }
  for (size_t i = 0; i < value["states"].size(); ++i) {
    const std::string stateAt = JsonPath(statesAt, i);
    AnimatorState state = ReadState(value["states"][i], context, stateAt);
    Checked(context, stateAt, [&] { controller->AddState(std::move(state)); });
  }
  if (value.contains("transitions")) {
    const std::string transitionsAt = JsonPath(at, "transitions");
    if (!value["transitions"].is_array()) {
      context.Fail(transitionsAt, "expected a list of transitions");
    }
    for (size_t i = 0; i < value["transitions"].size(); ++i) {
      const std::string transitionAt = JsonPath(transitionsAt, i);
      AnimatorTransition transition =
          ReadTransition(value["transitions"][i], context, transitionAt);
      Checked(context, transitionAt, [&] { controller->AddTransition(std::move(transition)); });
    }
  }
  // Without this key SetDefaultState is not called, and the choice stays with the controller.
  if (value.contains("defaultState")) {
    const std::string defaultAt = JsonPath(at, "defaultState");
    const std::string name = ReadString(value["defaultState"], context, defaultAt);
    Checked(context, defaultAt, [&] { controller->SetDefaultState(name); });
  }
  return controller;
}

// Returns how many assets the file defines: 3 clips and 2 controllers give 5, and a file with
// neither section gives 0.
int LoadAnimationAssets(const std::string& path) {
  LoadContext context(path);
  const json document = SceneFile::Read(path, path);
  RequireObject(document, context, "", {"clips", "controllers"});
  // Both sections are checked before either is read, so a "controllers" value that is a list fails
  // while the file's clips are still unregistered.
  for (const char* section : {"clips", "controllers"}) {
    if (document.contains(section) && !document[section].is_object()) {
      context.Fail(JsonPath("", section),
                   "expected {\"Name\": ...}, got " + DescribeJson(document[section]));
    }
  }
  // All clips are read before any is registered, and all controllers before any of them: a
  // faulty clip adds nothing, a faulty controller adds only the file's clips.
  std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips;
  std::vector<std::pair<std::string, std::shared_ptr<AnimatorController>>> controllers;
  if (document.contains("clips")) {
    for (const auto& [name, clip] : document["clips"].items()) {
      clips.emplace_back(name, ReadAnimationClip(clip, context, JsonPath("/clips", name)));
    }
  }
  // This has to come before the controllers are read, since ReadStateClip looks clip names up in
  // Assets. It lets a controller refer to a clip from its own file.
  for (const auto& [name, clip] : clips) Assets::Add<AnimationClip>(name, clip);
  if (document.contains("controllers")) {
    for (const auto& [name, controller] : document["controllers"].items()) {
      controllers.emplace_back(
          name, ReadAnimatorController(controller, context, JsonPath("/controllers", name)));
    }
  }
  for (const auto& [name, controller] : controllers)
    Assets::Add<AnimatorController>(name, controller);
  return static_cast<int>(clips.size() + controllers.size());
}

}  // namespace engine
