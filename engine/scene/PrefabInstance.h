#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class LoadContext;

// A scene file may place a copy of a prefab where it would write an object:
//
//   {"prefab": "Checkpoint", "name": "Checkpoint3", "position": [50, 1.5, 27.5],
//    "override": {"Checkpoint.next": "#Levels/Level1/Checkpoint4",
//                 "Effect": {"active": false, "ParticleBurst.count": 40}}}
//
// The copy is the prefab's root object with the instance's own object keys laid over it (name,
// tag, layer, active and pose replace the prefab's; "components" and "children" are added after
// the prefab's). Each "override" key is either "Type.field" (a field of the object's first
// component of that type), an object key (active, position, ...), or the path of a child whose
// value is an override of its own. References inside the prefab that start at its root
// ("#Checkpoint/Effect") are moved to where the copy stands in the scene.

// True when the object data is a prefab instance.
bool IsPrefabInstance(const nlohmann::json& data);

// The instance as ordinary object data. `at` is its JSON path in the file and `scenePath` the
// path the copy will have in the scene ("Levels/Level1/Checkpoint3"), which the copy's own
// references must follow. Fails through the context (naming the file and the JSON path) on an
// unknown prefab, an unknown key, or an override of a missing child, component or field.
nlohmann::json ExpandPrefabInstance(const nlohmann::json& data, const std::string& at,
                                    const std::string& scenePath, const LoadContext& context);

// The name an instance's copy will have: its own "name", or else its prefab's.
std::string InstanceName(const nlohmann::json& data, const std::string& at,
                         const LoadContext& context);

}  // namespace engine
