#pragma once

#include <filesystem>
#include <iosfwd>

namespace engine {

class Engine;

// Makes the scenes of a content folder loadable by name and build index: loads the shared
// assets and prefabs (once per process), sets the build list from build.json and answers scene
// loads from scenes/<Name>.json. Register every component type first. Throws SceneError when
// the assets, a prefab file or build.json are faulty; a faulty scene file is refused when it is
// loaded (the old scene stays).
void InstallSceneFiles(Engine& engine, const std::filesystem::path& contentRoot);

// Validates everything in a content folder as the game would load it: assets, every prefab,
// build.json and every scene file (each scene of the build list must have one). Writes the first
// error (file, JSON path, problem) or a one-line summary to `out`; returns 0 when all is valid, 1
// otherwise. Register every component type first.
int CheckContent(const std::filesystem::path& contentRoot, std::ostream& out);

}  // namespace engine
