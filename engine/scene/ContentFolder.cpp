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

fs::path ContentFolder::Locate() {
  if (const char* configured = std::getenv("DRIVETOWN_CONTENT"); configured && *configured) {
    return fs::path(configured);
  }
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      if (fs::exists(folder / "content" / "build.json", error)) return folder / "content";
      if (folder == folder.root_path()) break;
    }
  }
  throw std::runtime_error(
      "no content folder found: set DRIVETOWN_CONTENT to the game's content/ folder");
}

std::string ContentFolder::DisplayName(const fs::path& file) const {
  const fs::path relative = file.lexically_relative(root_);
  if (relative.empty() || *relative.begin() == "..") return file.string();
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
  for (const auto& entry : fs::directory_iterator(root_ / folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace engine
