/*
 * Finds the content folder and answers for the files in it. Locate picks the root by the presence
 * of build.json, DisplayName shortens paths for error messages, ReadBuildList checks the scene
 * list, and JsonFiles serves the scene, prefab and level listings.
 */
#include "engine/scene/ContentFolder.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace fs = std::filesystem;

fs::path ContentFolder::Locate(const std::vector<Place>& places) {
  std::string looked;
  std::error_code error;
  for (const Place& place : places) {
    // Tested before `chosen`, so an unset variable, whose place is still marked as chosen, ends in
    // the general message and not in "no content folder at".
    if (place.folder.empty()) {
      looked += "\n  " + place.origin + ": " + place.absent;
      continue;
    }
    // With the error code, a folder that cannot be examined counts as having no build.json instead
    // of throwing a filesystem error.
    if (fs::is_regular_file(place.folder / "build.json", error)) return place.folder;
    if (place.chosen) {
      throw std::runtime_error("no content folder at " + place.folder.string() + " (from " +
                               place.origin + "): it has no build.json");
    }
    looked += "\n  " + place.origin + ": " + place.folder.string();
  }
  if (places.empty()) looked = " nowhere";
  throw std::runtime_error("no content folder found (a folder with a build.json); looked in:" +
                           looked);
}

ContentFolder::Place ContentFolder::FromEnvironment() {
  const char* configured = std::getenv("DRIVETOWN_CONTENT");
  // A variable set to nothing counts as not set.
  return {"$DRIVETOWN_CONTENT", configured && *configured ? fs::path(configured) : fs::path(), true,
          "not set"};
}

std::string ContentFolder::DisplayName(const fs::path& file) const {
  const fs::path relative = file.lexically_relative(root_);
  // Files outside the root keep their full path.
  if (relative.empty() || *relative.begin() == "..") return file.string();
  // A root written "content/" has an empty filename, so the name comes from its parent path,
  // "content".
  const fs::path name =
      root_.filename().empty() ? root_.parent_path().filename() : root_.filename();
  return (name / relative).string();
}

std::vector<std::string> ContentFolder::ReadBuildList() const {
  const std::string file = DisplayName(BuildFile());
  const nlohmann::json document = SceneFile::Read(BuildFile(), file);
  LoadContext context(file);
  if (!document.is_object() || !document.contains("scenes") || document.size() != 1) {
    context.Fail("", "expected {\"scenes\": [\"Name\", ...]}");
  }
  std::vector<std::string> names;
  Codec<std::vector<std::string>>{}.Read(document["scenes"], names, context, "/scenes");
  if (names.empty()) {
    context.Fail("/scenes", "the build list names no scene, so the game has nothing to open");
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) context.Fail(JsonPath("/scenes", i), "a scene name cannot be empty");
    if (!seen.insert(names[i]).second) {
      context.Fail(JsonPath("/scenes", i), "\"" + names[i] + "\" is listed twice");
    }
  }
  return names;
}

std::vector<fs::path> ContentFolder::JsonFiles(const char* folder) const {
  std::vector<fs::path> files;
  std::error_code error;
  // With the error code, a missing folder gives an empty loop.
  for (const auto& entry : fs::directory_iterator(root_ / folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting makes it repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace engine
