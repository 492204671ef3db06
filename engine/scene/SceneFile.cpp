/*
 * Turns scene text into JSON and JSON into objects of a scene. Parse refuses bad syntax and
 * repeated keys, Read feeds it a file, and Build merges level files if the document takes any,
 * reads all roots detached, resolves references and only then attaches them. Failures in the data
 * surface as SceneError.
 */
#include "engine/scene/SceneFile.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/LevelFiles.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"
#include "engine/scene/SceneError.h"

namespace engine {

namespace {

// Follows where the parser is, so a key written twice in one object (which the parser would
// quietly settle by keeping the last) is refused at its JSON path.
class DuplicateKeys {
 public:
  // Called by the parser for each event. In an array, the start of an element advances the index
  // before the element's own frame is pushed; from -1, the first element becomes 0.
  bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start || event == Event::array_start || event == Event::value) {
      if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        frames_.push_back({event == Event::array_start, -1, "", {}});
        break;
      case Event::object_end:
      case Event::array_end:
        frames_.pop_back();
        break;
      case Event::key: {
        Frame& frame = frames_.back();
        frame.key = parsed.get<std::string>();
        // For {"objects": [{"name": "A", "name": "B"}]} the second insert fails with the frames at
        // objects, 0 and name, which gives "/objects/0/name". Later duplicates do not replace the
        // first.
        if (!frame.keys.insert(frame.key).second && duplicate_.empty()) duplicate_ = Path();
        break;
      }
      default:
        break;
    }
    // Returning false would make the parser discard the value.
    return true;
  }
  // The path of the first key written twice, or "".
  const std::string& duplicate() const { return duplicate_; }

 private:
  struct Frame {
    bool isArray;
    int index;
    std::string key;
    std::set<std::string> keys;
  };
  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames_) {
      path = frame.isArray ? JsonPath(path, static_cast<size_t>(frame.index))
                           : JsonPath(path, frame.key);
    }
    return path;
  }

  std::vector<Frame> frames_;
  std::string duplicate_;
};

}  // namespace

nlohmann::json SceneFile::Parse(std::string_view text, const std::string& file) {
  try {
    DuplicateKeys keys;
    // The lambda refers to `keys` because the parser holds its callback by value: passed directly,
    // a copy would collect the duplicates and this one would stay empty.
    nlohmann::json document = nlohmann::json::parse(
        text.begin(), text.end(),
        [&keys](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          return keys(depth, event, parsed);
        });
    // Reached only when the syntax is valid. SceneError is not a json exception, so the handler
    // below lets it through.
    if (!keys.duplicate().empty()) {
      throw SceneError(file, keys.duplicate(), "written twice in one object: only one can count");
    }
    return document;
  } catch (const nlohmann::json::exception& error) {
    // Syntax errors, and numbers too large for a double, which the library reports apart.
    // Its "[json.exception.parse_error.101] " tag means nothing to an author: drop it.
    std::string message = error.what();
    if (const size_t tag = message.find("] ");
        message.rfind("[json.", 0) == 0 && tag != std::string::npos) {
      message = message.substr(tag + 2);
    }
    throw SceneError(file, "", "not valid JSON: " + message);
  }
}

nlohmann::json SceneFile::Read(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(file, "", "cannot be read");
  std::ostringstream text;
  // An empty file yields empty text, which Parse then refuses as invalid JSON.
  text << in.rdbuf();
  return Parse(text.str(), file);
}

void SceneFile::Build(Scene& scene, const nlohmann::json& document, const std::string& file,
                      const std::function<bool(const std::string&)>& sceneNames,
                      const ContentFolder* content) {
  std::vector<LevelFiles::Origin> origins;
  const bool takesLevels = LevelFiles::TakesLevels(document);
  const nlohmann::json withLevels =
      takesLevels ? LevelFiles::Merge(document, file, content, origins) : nlohmann::json();
  // Refers to the caller's document when there is nothing to merge, which spares a copy.
  const nlohmann::json& merged = takesLevels ? withLevels : document;
  LoadContext context(file, sceneNames);
  ObjectReader reader(scene, context);
  // Holds the finished roots until the whole document has succeeded; an exception releases them
  // with the scene still untouched.
  std::vector<std::shared_ptr<GameObject>> roots;
  try {
    const nlohmann::json& objects = ObjectReader::ObjectList(merged, context);
    roots.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      roots.push_back(reader.ReadRoot(objects[i], JsonPath("/objects", i)));
    }
    context.RunDeferred();
  } catch (const SceneError& error) {
    // Paths in the error refer to the merged document, so the origins recorded by the merge go
    // along to place it.
    throw LevelFiles::Locate(error, file, origins);
  }
  for (const auto& root : roots) scene.AttachRoot(root);
}

// Passes no content folder, so this suits scenes that take no level files, and scene names are not
// checked against a build list.
void SceneFile::Load(Scene& scene, const std::filesystem::path& path) {
  Build(scene, Read(path, path.string()), path.string());
}

}  // namespace engine
