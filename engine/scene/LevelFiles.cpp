/*
 * Merges numbered level files into a scene document, so a scene can take its per-level objects and
 * list entries from files of their own. Merge parses the scene's "levels" sections, drops that key
 * from a copy of the scene and runs MergeSection for each section, which loads the family's files
 * through FamilyFiles and puts their parts into the copy. Inserted parts are noted as origins,
 * which Locate uses to turn an error in the merged document back into a place in a level file.
 * TakesLevels has to hold before Merge is called.
 */
#include "engine/scene/LevelFiles.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <system_error>

#include "engine/scene/ContentFolder.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/StrictObject.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "levels";

// One part that becomes a child object: `part` is the key looked up in each level file, `under`
// the path of the parent that receives it, and `before` the name of the sibling it is put ahead
// of.
struct ObjectPart {
  std::string part;
  std::string under;
  std::string before;  // empty: at the end
  std::string at;      // where the scene writes it
};

// One list that a part fills, split by ReadTarget from text such as
// "Canvas/Menu/LevelSelect.buttons".
struct ListTarget {
  std::string object;  // path of the object, as written in the scene
  std::string type;
  std::string field;
  // The first level with an entry in the list, counted from 1: with 3, levels 1 and 2 add nothing.
  int from = 1;
  std::string at;
};

// When the same section also has an ObjectPart of this name, the lists receive references to the
// placed objects; otherwise they receive the part's value itself.
struct ListPart {
  std::string part;
  std::vector<ListTarget> targets;
};

struct Section {
  // The file name up to the number: "school" stands for school-1.json, school-2.json and so on.
  std::string family;
  std::vector<ObjectPart> objects;
  std::vector<ListPart> lists;
};

// The non-empty string in `value`, as a reference into it. `what` opens the error sentence, and ",
// got ..." is added to it. The last line relies on Fail not returning, as do the other helpers
// here.
const std::string& Text(const json& value, const std::string& at, LoadContext& context,
                        const char* what) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    context.Fail(at, std::string(what) + ", got " + DescribeJson(value));
  }
  return value.get_ref<const std::string&>();
}

// The reference returned points into `data`, so it lasts only as long as that document does.
const json& Member(const json& data, const char* key, const std::string& at, LoadContext& context) {
  auto found = data.find(key);
  if (found == data.end()) context.Fail(at, std::string("needs \"") + key + "\"");
  return *found;
}

void OnlyKeys(const json& data, std::initializer_list<std::string_view> keys, const std::string& at,
              LoadContext& context) {
  StrictObject(data, context, at).Only(keys);
}

// Takes either the bare text or an object with "field" and an optional "from"; the bare form
// leaves `from` at 1.
ListTarget ReadTarget(const json& data, const std::string& at, LoadContext& context) {
  ListTarget target;
  target.at = at;
  const json* field = &data;
  if (data.is_object()) {
    OnlyKeys(data, {"field", "from"}, at, context);
    field = &Member(data, "field", at, context);
    if (auto from = data.find("from"); from != data.end()) {
      if (!from->is_number_integer() || from->get<int>() < 1) {
        context.Fail(JsonPath(at, "from"),
                     "the first level file that fills the list is a number from 1, got " +
                         DescribeJson(*from));
      }
      target.from = from->get<int>();
    }
  }
  // Errors point at the text itself, which sits one step deeper in the object form.
  const std::string& text = Text(*field, data.is_object() ? JsonPath(at, "field") : at, context,
                                 "a list is named \"Object/Path/Type.field\"");
  // The last slash ends the object path and the first dot after it ends the type.
  // "UI/v1.2/Menu.items" therefore gives object "UI/v1.2", type "Menu" and field "items": a dot in
  // an object's name does no harm.
  const size_t slash = text.rfind('/');
  const size_t dot = text.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot == slash + 1 ||
      dot + 1 == text.size()) {
    context.Fail(data.is_object() ? JsonPath(at, "field") : at,
                 "a list is named \"Object/Path/Type.field\", got " + DescribeJson(*field));
  }
  target.object = text.substr(0, slash);
  target.type = text.substr(slash + 1, dot - slash - 1);
  target.field = text.substr(dot + 1);
  return target;
}

// Checks the shape of one section without opening a level file or looking at the scene's objects;
// whether the paths exist is found out in MergeSection.
Section ReadSection(const json& data, LoadContext& context, const std::string& at) {
  OnlyKeys(data, {"files", "objects", "lists"}, at, context);
  Section section;
  section.family = Text(Member(data, "files", at, context), JsonPath(at, "files"), context,
                        "the level files are named by their family (\"school\")");
  // FamilyFiles compares the family with bare file names, so one with a separator could never
  // match.
  if (section.family.find_first_of("/\\") != std::string::npos) {
    context.Fail(JsonPath(at, "files"), "a family of level files is a name, not a path");
  }
  if (auto objects = data.find("objects"); objects != data.end()) {
    const std::string here = JsonPath(at, "objects");
    if (!objects->is_object()) {
      context.Fail(here,
                   "expected {\"part\": {\"under\": \"Path\"}}, got " + DescribeJson(*objects));
    }
    for (const auto& [part, where] : objects->items()) {
      // The part's own JSON path is kept, because a parent or sibling that is not found is
      // reported much later, during the merge.
      ObjectPart object{part, "", "", JsonPath(here, part)};
      OnlyKeys(where, {"under", "before"}, object.at, context);
      object.under = Text(Member(where, "under", object.at, context), JsonPath(object.at, "under"),
                          context, "the path of an object");
      if (auto before = where.find("before"); before != where.end()) {
        object.before = Text(*before, JsonPath(object.at, "before"), context, "a child's name");
      }
      section.objects.push_back(std::move(object));
    }
  }
  if (auto lists = data.find("lists"); lists != data.end()) {
    const std::string here = JsonPath(at, "lists");
    if (!lists->is_object()) {
      context.Fail(
          here, "expected {\"part\": [\"Object/Type.field\", ...]}, got " + DescribeJson(*lists));
    }
    for (const auto& [part, targets] : lists->items()) {
      const std::string partAt = JsonPath(here, part);
      if (!targets.is_array() || targets.empty()) {
        context.Fail(partAt,
                     "expected a list of the fields the part fills, got " + DescribeJson(targets));
      }
      ListPart list{part, {}};
      for (size_t i = 0; i < targets.size(); ++i) {
        list.targets.push_back(ReadTarget(targets[i], JsonPath(partAt, i), context));
      }
      section.lists.push_back(std::move(list));
    }
  }
  if (section.objects.empty() && section.lists.empty()) {
    context.Fail(at, "a level section takes objects or lists from its files");
  }
  return section;
}

// An object written in the scene, by the path of names a "#" reference would use.
struct Written {
  // Points into the document searched: inserting into or erasing from an array that holds the
  // object makes it stale.
  json* object;
  std::string at;
};

// Walks the path one name at a time, from the top-level objects down through "children". Where
// siblings share a name, the first one is taken.
Written FindWritten(json& document, std::string_view path, const std::string& at,
                    LoadContext& context) {
  json* list = &document["objects"];
  std::string listAt = "/objects";
  Written found{nullptr, ""};
  size_t start = 0;
  // The bound includes path.size() so that the last name is handled too. For "A/B" the starts are
  // 0 and 2, and the next start, 4, ends the loop.
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, slash - start);
    found.object = nullptr;
    if (list != nullptr && list->is_array()) {
      for (size_t i = 0; i < list->size(); ++i) {
        json& each = (*list)[i];
        auto written = each.find("name");
        if (each.is_object() && written != each.end() && *written == name) {
          found = {&each, JsonPath(listAt, i)};
          break;
        }
      }
    }
    if (found.object == nullptr) {
      context.Fail(at, "no object \"" + std::string(path) +
                           "\" written in the scene (the level files' parts go into objects the "
                           "scene itself writes)");
    }
    auto children = found.object->find("children");
    // A null list makes the next name fail as not found; after the last name it is not used.
    list = children == found.object->end() ? nullptr : &*children;
    listAt = JsonPath(found.at, "children");
    start = slash + 1;
  }
  return found;
}

// The list field of a component written in the scene, made an empty list when it is left out.
json& WrittenList(json& document, const ListTarget& target, std::string& listAt,
                  LoadContext& context) {
  // The search runs on the merged document, so the path may lead through indexes already moved by
  // inserted objects, and listAt is right for the document as it now stands.
  Written object = FindWritten(document, target.object, target.at, context);
  json& components = (*object.object)["components"];
  if (components.is_array()) {
    for (size_t i = 0; i < components.size(); ++i) {
      json& component = components[i];
      // A component without a "type" compares as null and is passed over. The first component of
      // the type is used if there are several.
      if (!component.is_object() || component.value("type", json()) != target.type) continue;
      listAt = JsonPath(JsonPath(JsonPath(object.at, "components"), i), target.field);
      // Indexing adds the field as null when it is absent, which the next line turns into an empty
      // array.
      json& list = component[target.field];
      if (list.is_null()) list = json::array();
      if (!list.is_array()) {
        context.Fail(target.at, target.object + "/" + target.type + "." + target.field +
                                    " is written as " + DescribeJson(list) +
                                    ", not as a list the levels can add to");
      }
      return list;
    }
  }
  context.Fail(target.at, "the scene writes no " + target.type + " on \"" + target.object + "\"");
}

// The index at which the part's first object goes in. `children` has to be an array already; the
// caller sees to that.
size_t InsertionIndex(const json& children, const ObjectPart& part, LoadContext& context) {
  if (part.before.empty()) return children.size();
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].is_object() && children[i].value("name", json()) == part.before) return i;
  }
  context.Fail(JsonPath(part.at, "before"),
               "\"" + part.under + "\" has no child \"" + part.before + "\"");
}

// True for the path itself and for anything below it. The slash check keeps "/objects/1" from
// claiming "/objects/10".
bool IsWithin(const std::string& at, const std::string& prefix) {
  return at == prefix || (at.size() > prefix.size() && at.compare(0, prefix.size(), prefix) == 0 &&
                          at[prefix.size()] == '/');
}

// At most five digits, so std::stoi cannot overflow, and no leading zero, so "1" and "01" cannot
// both stand for level 1.
bool IsLevelNumber(const std::string& text) {
  return !text.empty() && text.size() < 6 && text[0] != '0' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Returns the family's files in level order, so the file at index i is level i + 1; MergeSection
// counts on this.
std::vector<fs::path> LevelFiles::FamilyFiles(const ContentFolder& content,
                                              const std::string& family) {
  const fs::path folder = content.root() / "levels";
  std::map<int, fs::path> numbered;
  std::error_code error;
  const std::string prefix = family + "-";
  // With the error code, a folder that cannot be opened gives an empty loop, and the missing first
  // file is reported below.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json" || name.rfind(prefix, 0) != 0) continue;
    const std::string number = entry.path().stem().string().substr(prefix.size());
    const std::string file = content.DisplayName(entry.path());
    // Another family whose name starts like this one ("school-night-1.json").
    if (number.find('-') != std::string::npos) continue;
    if (!IsLevelNumber(number)) {
      throw SceneError(file, "", "a level file is numbered " + prefix + "N.json, N from 1");
    }
    if (!entry.is_regular_file()) throw SceneError(file, "", "is not a regular file");
    // The map sorts by number, not by text, so level 10 comes after level 9.
    numbered.emplace(std::stoi(number), entry.path());
  }
  std::vector<fs::path> files;
  for (const auto& [number, path] : numbered) {
    // With files 1, 2 and 4, two paths are stored when 4 comes up, so 3 was expected and is named
    // as missing.
    if (number != static_cast<int>(files.size()) + 1) {
      throw SceneError(content.DisplayName(path), "",
                       "there is no " + prefix + std::to_string(files.size() + 1) +
                           ".json before it: the levels are numbered from 1 without gaps");
    }
    files.push_back(path);
  }
  if (files.empty()) {
    throw SceneError(content.DisplayName(folder / (prefix + "1.json")), "",
                     "no such file: a scene takes its levels from it");
  }
  return files;
}

bool LevelFiles::TakesLevels(const json& document) {
  return document.is_object() && document.contains(kSection);
}

namespace {

// The sections of a scene's "levels": one object, or a list of them for a scene that takes
// several families (a menu with a list per mode), each with its JSON path.
std::vector<std::pair<const json*, std::string>> Sections(const json& document) {
  // The key must be present, as indexing a const document does not check for it. The pointers
  // returned refer to `document`, which has to outlive them.
  const json& levels = document[kSection];
  const std::string at = JsonPath("", kSection);
  std::vector<std::pair<const json*, std::string>> sections;
  if (levels.is_array()) {
    for (size_t i = 0; i < levels.size(); ++i) sections.emplace_back(&levels[i], JsonPath(at, i));
  } else {
    sections.emplace_back(&levels, at);
  }
  return sections;
}

void MergeSection(json& merged, const Section& section, const std::string& file,
                  const ContentFolder& content, LoadContext& context,
                  std::vector<LevelFiles::Origin>& origins);

}  // namespace

// Returns the merged copy and leaves `document` as it was. Origins are appended to `origins`, not
// cleared first; `file` names the scene in errors.
json LevelFiles::Merge(const json& document, const std::string& file, const ContentFolder* content,
                       std::vector<Origin>& origins) {
  LoadContext context(file);
  std::vector<Section> sections;
  for (const auto& [data, at] : Sections(document)) {
    // Every section is parsed before any is merged, so a malformed later section is reported
    // before level files are read.
    sections.push_back(ReadSection(*data, context, at));
  }
  if (content == nullptr) {
    context.Fail(JsonPath("", kSection), "level files are read from a content folder");
  }
  json merged = document;
  merged.erase(kSection);
  // FindWritten starts from this array; without it there is nowhere to put a part.
  if (!merged.contains("objects") || !merged["objects"].is_array()) return merged;
  for (const Section& section : sections) {
    MergeSection(merged, section, file, *content, context, origins);
  }
  return merged;
}

namespace {

// Works in three steps: load every level file and check its parts, insert the objects, then fill
// the lists. `merged` is untouched until all files of the family have passed.
void MergeSection(json& merged, const Section& section, const std::string& file,
                  const ContentFolder& content, LoadContext& context,
                  std::vector<LevelFiles::Origin>& origins) {
  const ContentFolder* const contentFolder = &content;

  struct Level {
    std::string file;
    json parts;
  };
  std::vector<Level> levels;
  for (const fs::path& path : LevelFiles::FamilyFiles(content, section.family)) {
    Level level{contentFolder->DisplayName(path), {}};
    level.parts = SceneFile::Read(path, level.file);
    if (!level.parts.is_object()) {
      throw SceneError(level.file, "",
                       "expected an object of the level's parts, got " + DescribeJson(level.parts));
    }
    // The later steps index the parts by name without testing, so each one has to be present in
    // every file.
    auto need = [&](const std::string& part) {
      if (!level.parts.contains(part)) {
        throw SceneError(level.file, "",
                         "no \"" + part + "\": " + file + " takes one from every level file");
      }
    };
    for (const ObjectPart& part : section.objects) need(part.part);
    for (const ListPart& part : section.lists) need(part.part);
    levels.push_back(std::move(level));
  }

  // The objects first, so every path a list names is final; each part's objects stand
  // together, and a later part put into the same parent ahead of them moves them along.
  struct Placed {
    std::string parentAt;
    size_t index;
    size_t level;
    // Borrowed from `section`, which outlives this list.
    const ObjectPart* part;
  };
  std::vector<Placed> placed;
  std::map<std::string, std::string> objectPaths;  // part + level -> "#Under/Name"
  for (const ObjectPart& part : section.objects) {
    Written parent = FindWritten(merged, part.under, JsonPath(part.at, "under"), context);
    json& children = (*parent.object)["children"];
    if (children.is_null()) children = json::array();
    if (!children.is_array()) context.Fail(JsonPath(part.at, "under"), "its children are no list");
    size_t index = InsertionIndex(children, part, context);
    // With three levels, a part standing at 2 to 4 moves to 5 to 7 when a later part goes in at 2
    // or earlier. This must come before the new entries are added, as they already have their own
    // index.
    for (Placed& earlier : placed) {
      if (earlier.parentAt == parent.at && earlier.index >= index) earlier.index += levels.size();
    }
    for (size_t i = 0; i < levels.size(); ++i) {
      const json& object = levels[i].parts[part.part];
      children.insert(children.begin() + static_cast<std::ptrdiff_t>(index + i), object);
      placed.push_back({parent.at, index + i, i, &part});
    }
  }
  // Recorded only after all parts are in, because an index can still change until then.
  for (const Placed& each : placed) {
    origins.push_back({JsonPath(JsonPath(each.parentAt, "children"), each.index),
                       levels[each.level].file, JsonPath("", each.part->part)});
  }

  const size_t expected = levels.size();
  for (const ListPart& part : section.lists) {
    const ObjectPart* object = nullptr;
    // Part names are keys of one JSON object, so at most one matches.
    for (const ObjectPart& each : section.objects) {
      if (each.part == part.part) object = &each;
    }
    for (const ListTarget& target : part.targets) {
      std::string listAt;
      json& list = WrittenList(merged, target, listAt, context);
      // `from` counts from 1 and the vector from 0: from 3 starts at index 2.
      for (size_t i = static_cast<size_t>(target.from - 1); i < levels.size(); ++i) {
        const json& value = levels[i].parts[part.part];
        if (object != nullptr) {
          // The object part itself: a reference to where it now stands.
          const json& name = value.is_object() ? value.value("name", json()) : json();
          if (!name.is_string()) {
            throw SceneError(levels[i].file, JsonPath("", part.part),
                             "a level's object that a list refers to needs a \"name\"");
          }
          // For example, under "World/Levels" and name "Level2" give "#World/Levels/Level2", the
          // form in which scene data writes a reference.
          list.push_back("#" + object->under + "/" + name.get<std::string>());
        } else {
          list.push_back(value);
        }
        origins.push_back(
            {JsonPath(listAt, list.size() - 1), levels[i].file, JsonPath("", part.part)});
      }
      // The skipped levels count as present. With five files and from 3, three entries are added
      // and 3 + 2 makes 5. An entry the list held beforehand would make it 6 and fail, as would a
      // `from` more than one past the last level.
      const size_t count = list.size() + static_cast<size_t>(target.from - 1);
      if (count != expected) {
        context.Fail(target.at, target.object + "/" + target.type + "." + target.field +
                                    " holds entries for " + std::to_string(count) +
                                    " levels, but there are " + std::to_string(expected) +
                                    " level files: every list of the levels needs one per level");
      }
    }
  }
}

}  // namespace

// Gives back the error unchanged if it belongs to another file or lies outside every merged part.
SceneError LevelFiles::Locate(const SceneError& error, const std::string& file,
                              const std::vector<Origin>& origins) {
  if (error.file() != file) return error;
  const Origin* best = nullptr;
  for (const Origin& origin : origins) {
    // Origins can nest, so the longest matching path wins: it names the part closest to the error.
    if (IsWithin(error.at(), origin.mergedAt) &&
        (best == nullptr || origin.mergedAt.size() > best->mergedAt.size())) {
      best = &origin;
    }
  }
  if (best == nullptr) return error;
  // The matched prefix is swapped for the part's own path. With "/objects/2/children/4" taken from
  // "/room", an error at "/objects/2/children/4/components/0" becomes one at "/room/components/0".
  return SceneError(best->file, best->at + error.at().substr(best->mergedAt.size()),
                    error.problem());
}

// Maps each family to the part names the scene takes from it, without reading any level file.
// Sections of the same family share one entry.
std::map<std::string, std::vector<std::string>> LevelFiles::PartsByFamily(const json& document) {
  std::map<std::string, std::vector<std::string>> families;
  if (!TakesLevels(document)) return families;
  for (const auto& [section, at] : Sections(document)) {
    if (!section->is_object() || !section->contains("files")) continue;
    std::vector<std::string>& parts = families[section->value("files", std::string())];
    for (const char* kind : {"objects", "lists"}) {
      auto group = section->find(kind);
      if (group == section->end() || !group->is_object()) continue;
      for (const auto& [part, value] : group->items()) {
        // A part listed under both "objects" and "lists" is named once.
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
      }
    }
  }
  return families;
}

}  // namespace engine
