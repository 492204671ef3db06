#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class ContentFolder;
class SceneError;

// A scene can take its levels from a family of level files, one file per level, so adding a
// level is adding a file. The files are levels/<family>-1.json, <family>-2.json, ... in the
// content folder, numbered from 1 as the player counts them, without gaps. Each is an object of
// named parts: objects, or values for the scene's lists.
//
//   levels/school-2.json:
//     {"level": {"name": "Level1", "active": false, "children": [...]},
//      "start": "#Levels/Level1/Start", "reward": 1000, "quote": "Green means go..."}
//
// The scene says which parts it takes and where they go, next to its "objects" (a list of such
// sections takes several families, one after the other):
//
//   "levels": {"files": "school",
//              "objects": {"level": {"under": "Levels"},
//                          "entry": {"under": "Canvas/List", "before": "Back"}},
//              "lists": {"level": ["GameManager/GameManager.Levels"],
//                        "start": ["GameManager/GameManager.StartPositions"],
//                        "quote": ["Canvas/Done/CompletePanel.Qoute",
//                        "Canvas/Fail/FailPanel.Qoute"], "entry": [{"field":
//                        "MainMenu/MainMenu.LevelButtons", "from": 2}]}}
//
// File by file, in number order, an object part becomes the last child of the object "under"
// names (or the child just before "before"), and each list field named for a part gets the
// file's value appended: for an object part, a reference to the new object. A list can start
// with a later file ("from": 2 leaves out the first level, whose entry stands outside it). The
// objects and lists named must be written in the scene itself ("Object/Path/Type.field").
//
// Every file must hold every part the scene takes (it may hold parts other scenes take), and
// after the merge every list of the section must count one entry per level (from its "from"
// on), so the lists can never disagree on how many levels there are.
class LevelFiles {
 public:
  // Where a stretch of the merged document came from, so errors name the level file.
  struct Origin {
    std::string mergedAt;  // JSON path in the merged scene document
    std::string file;      // the level file, as errors name it
    std::string at;        // the same place in that file
  };

  // True when the scene document has a "levels" section.
  static bool TakesLevels(const nlohmann::json& document);

  // The document with its level files merged in, and "levels" removed. `content` may be null for a
  // scene read on its own; one that names level files then fails. Errors are SceneErrors naming the
  // scene or the level file.
  static nlohmann::json Merge(const nlohmann::json& document, const std::string& file,
                              const ContentFolder* content, std::vector<Origin>& origins);

  // `error` as the level file it came from would name it, when it points into a merged part;
  // otherwise `error` itself.
  static SceneError Locate(const SceneError& error, const std::string& file,
                           const std::vector<Origin>& origins);

  // The family's files in number order; a gap, a stray number or no file at all is a
  // SceneError naming the file.
  static std::vector<std::filesystem::path> FamilyFiles(const ContentFolder& content,
                                                        const std::string& family);

  // The parts the scene document takes from each family it names (nothing for a scene without
  // "levels"). For the content check, which refuses a part no scene takes.
  static std::map<std::string, std::vector<std::string>> PartsByFamily(
      const nlohmann::json& document);
};

}  // namespace engine
