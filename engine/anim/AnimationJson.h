#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class LoadContext;

// Animation data as scene files and animation files write it. A clip:
//
//   {"loop": false, "tracks": [
//     {"path": "Boom", "property": "rotation", "ease": "smooth",
//      "keys": [[0, [0, 0, 0]], [1.2, [0, 0, 80]]]},
//     {"path": "", "property": "colorAlpha", "keys": [[0, 0], [0.5, 1]]},
//     {"path": "Lamp", "property": "active", "ease": "step", "keys": [[0, true], [1, false]]}]}
//
// "path" is below the animator's object ("" or absent: the object itself); properties are
// position, rotation (Euler degrees), scale, colorAlpha and active; eases linear (default),
// smooth and step; keys are [time, value] in ascending time. A controller:
//
//   {"parameters": {"Open": false}, "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": {...}}, {"name": "Open", "clip": "asset:BoomUp",
//                "speed": 1.5}],
//    "transitions": [{"from": "Closed", "to": "Open", "when": {"Open": true}},
//                    {"from": "*", "to": "Closed", "when": {"Open": false}}]}
//
// Every problem fails through the context with the JSON path of the faulty value.
std::shared_ptr<AnimationClip> ReadAnimationClip(const nlohmann::json& value, LoadContext& context,
                                                 const std::string& at);
std::shared_ptr<AnimatorController> ReadAnimatorController(const nlohmann::json& value,
                                                           LoadContext& context,
                                                           const std::string& at);

// Reads an animation file {"clips": {"Name": clip, ...}, "controllers": {"Name": controller}}
// and registers every entry as an asset under its name; clips first, so controllers can name
// them. Throws SceneError naming the file and the faulty value; a faulty clip registers
// nothing, a faulty controller nothing but the file's clips. Returns how many were added.
int LoadAnimationAssets(const std::string& path);

}  // namespace engine
