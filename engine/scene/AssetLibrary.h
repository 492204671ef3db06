#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class ContentFolder;
class LoadContext;

// Fills the process-wide asset registry from a content folder, once: textures, meshes and
// materials from the recipes in assets.json, and every prefab in prefabs/. Assets are shared by
// every scene and keep their in-game edits until the process ends, so loading again is a no-op
// (unless the registry was cleared).
//
//   {"textures":  {"Road": {"pattern": "stripes", "size": [64, 64], "band": 8,
//                           "colors": ["#333333", "#ffffff"], "direction": "vertical"}},
//    "meshes":    {"Wheel": {"shape": "cylinder", "radius": 0.35, "height": 0.25}},
//    "materials": {"RedPaint": {"color": "#c01010", "mainTexture": "Road",
//                               "floats": {"_Metallic": 0.6, "_Glossiness": 0.4},
//                               "keywords": ["_EMISSION"]}}}
//
// Textures: solid (color), checker (cell, colors), stripes (band, colors, direction), gradient
// (from, to, direction), noise (cell, seed, colors), frame (border, edge, fill); each with
// "size" [w, h]. Meshes: box (size), plane (size, segments), cylinder (radius, height,
// segments), sphere (radius, segments, rings), composite (parts: shapes with offset, rotation
// and scale).
class AssetLibrary {
 public:
  // Reads one named recipe of a section other libraries add (the sounds): registers what it
  // makes with Assets; reports problems through the context at `at`.
  using SectionLoader = std::function<void(const std::string& name, const nlohmann::json& recipe,
                                           LoadContext& context, const std::string& at)>;

  // Throws SceneError naming the file and the JSON path of the first faulty entry.
  static void Load(const ContentFolder& content);
  // A further section of assets.json ("clips"), read after the materials.
  static void AddSection(const std::string& section, SectionLoader loader);

  // Reads the three built-in sections of an assets document (for tests and tools).
  static void LoadDocument(const nlohmann::json& document, const std::string& file);
  // How many assets the last Load added.
  static size_t LoadedCount();
};

// The same as AssetLibrary::Load for the content folder at `root`.
void LoadAssets(const std::filesystem::path& root);

}  // namespace engine
