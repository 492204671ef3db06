/*
 * Turns the recipes in a content folder's assets.json, and its prefab files, into assets
 * registered by name. Load returns early for a folder that is already in; otherwise it hands
 * assets.json to LoadDocument, then reads the prefabs. LoadDocument refuses unknown sections,
 * reads textures, meshes and materials into local lists, runs the loaders of further sections and
 * only then registers the lists. Two function-local statics hold the shared state: those loaders
 * and the record of the last load. Faults go through LoadContext::Fail, and the code after each
 * such call relies on it not returning.
 */
#include "engine/scene/AssetLibrary.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/assets/MeshShapes.h"
#include "engine/assets/TexturePatterns.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/StrictObject.h"

namespace engine {

using nlohmann::json;

namespace {

// Bounds the sides of a texture and also its "cell", "band" and "border" values.
constexpr int kMaxTextureSide = 4096;
constexpr int kMaxSegments = 256;

// Built on first use, so AddSection works even from a static initializer in another source file.
// The map is sorted, so loaders run in order of section name, not of registration.
std::map<std::string, AssetLibrary::SectionLoader>& Sections() {
  static std::map<std::string, AssetLibrary::SectionLoader> sections;
  return sections;
}

// What the last Load read: which folder, into which registry generation, and how much.
struct LoadedState {
  std::filesystem::path root;
  uint64_t generation = 0;
  bool loaded = false;
  // Set to 0 by Load, then raised by LoadDocument and again by the prefabs.
  size_t count = 0;
};
LoadedState& Loaded() {
  static LoadedState state;
  return state;
}

// The entry's "pattern" or "shape": which kind of recipe it is.
std::string KindOfRecipe(const json& data, const char* key, LoadContext& context,
                         const std::string& at) {
  // Has to come before the find below, which would otherwise look for a key in a list or a number.
  if (!data.is_object()) context.Fail(at, "expected an object, got " + DescribeJson(data));
  auto found = data.find(key);
  if (found == data.end()) context.Fail(at, std::string("needs \"") + key + "\"");
  std::string kind;
  ReadValue(*found, kind, context, JsonPath(at, key));
  return kind;
}

// Sizes are read as floats, so wholeness is checked by a round trip through int: 64.5 becomes 64,
// which differs, and is refused. The range test stands first so that the cast only sees values
// from 1 to 4096; converting a float that an int cannot hold is undefined. Without "size" the
// texture is 64 by 64.
std::pair<int, int> TextureSize(const StrictObject& recipe) {
  const Vec2 size = recipe.Get<Vec2>("size", Vec2{64.0f, 64.0f});
  for (float side : {size.x, size.y}) {
    if (side < 1.0f || side > kMaxTextureSide ||
        side != static_cast<float>(static_cast<int>(side))) {
      recipe.FailAt("size", "a texture side is a whole number of pixels from 1 to " +
                                std::to_string(kMaxTextureSide));
    }
  }
  return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

// The fallback goes through the same range check as a value from the file, so a caller must pass
// one between 1 and `limit`.
int Positive(const StrictObject& recipe, const char* key, int fallback, int limit) {
  const int value = recipe.Get<int>(key, fallback);
  if (value < 1 || value > limit) {
    recipe.FailAt(key, "expected a whole number from 1 to " + std::to_string(limit));
  }
  return value;
}

// Callers that index the result directly depend on `least`: with 2 and 2, colors[0] and colors[1]
// are sure to exist. There is no default, as the key is required.
std::vector<Color> Colors(const StrictObject& recipe, size_t least, size_t most) {
  const auto colors = recipe.Require<std::vector<Color>>("colors");
  if (colors.size() < least || colors.size() > most) {
    // Equal bounds read as one number ("expected 2 colours"), others as a range ("expected 1 to 16
    // colours").
    recipe.FailAt("colors", least == most ? "expected " + std::to_string(least) + " colours"
                                          : "expected " + std::to_string(least) + " to " +
                                                std::to_string(most) + " colours");
  }
  return colors;
}

Codec<TexturePatterns::Direction> DirectionCodec() {
  using Direction = TexturePatterns::Direction;
  return Codec<Direction>(EnumNames<Direction>{{"horizontal", Direction::Horizontal},
                                               {"vertical", Direction::Vertical},
                                               {"diagonal", Direction::Diagonal},
                                               {"radial", Direction::Radial}});
}

// A recipe's pattern, painted when the texture is first drawn or read; the recipe is checked
// now, so a fault still names its file and place as the content loads.
template <typename Make>
std::shared_ptr<Texture> PaintLater(std::pair<int, int> size, Make make) {
  // Both captures are copies because the painter can run long after ReadTexture has returned and
  // its recipe is gone. For the same reason a `make` passed in must capture by value.
  return Texture::Painted(size.first, size.second, [size, make] {
    std::shared_ptr<Texture> made = make(size.first, size.second);
    // The texture made here is only a carrier: its pixels are moved out and it is dropped when the
    // painter returns.
    return std::move(made->MutablePixels());
  });
}

// Picks the branch by "pattern"; each one names the keys it accepts, reads and checks them at
// once, and leaves only the painting for later. A new pattern needs its own branch, its own key
// list and a mention in the closing message.
std::shared_ptr<Texture> ReadTexture(const json& data, LoadContext& context,
                                     const std::string& at) {
  using Direction = TexturePatterns::Direction;
  const std::string pattern = KindOfRecipe(data, "pattern", context, at);
  if (pattern == "solid") {
    StrictObject recipe(data, context, at);
    // "pattern" has to be in the list too, though KindOfRecipe has already read it, since the list
    // covers every key of the entry.
    recipe.Only({"pattern", "size", "color"});
    const auto size = TextureSize(recipe);
    const auto color = recipe.Require<Color>("color");
    return PaintLater(size, [=](int w, int h) { return TexturePatterns::Solid(w, h, color); });
  }
  if (pattern == "checker") {
    StrictObject recipe(data, context, at);
    recipe.Only({"pattern", "size", "cell", "colors"});
    const auto size = TextureSize(recipe);
    // Exactly two, which is what lets the painter index them without a check of its own.
    const auto colors = Colors(recipe, 2, 2);
    const int cell = Positive(recipe, "cell", 8, kMaxTextureSide);
    return PaintLater(size, [=](int w, int h) {
      return TexturePatterns::Checker(w, h, cell, colors[0], colors[1]);
    });
  }
  if (pattern == "stripes") {
    StrictObject recipe(data, context, at);
    recipe.Only({"pattern", "size", "band", "colors", "direction"});
    const auto size = TextureSize(recipe);
    const int band = Positive(recipe, "band", 8, kMaxTextureSide);
    const auto colors = Colors(recipe, 1, 16);
    // Stripes and hues default to horizontal, a gradient to vertical.
    const auto direction = recipe.Get("direction", Direction::Horizontal, DirectionCodec());
    return PaintLater(size, [=](int w, int h) {
      return TexturePatterns::Stripes(w, h, band, colors, direction);
    });
  }
  if (pattern == "gradient") {
    StrictObject recipe(data, context, at);
    recipe.Only({"pattern", "size", "from", "to", "direction"});
    const auto size = TextureSize(recipe);
    const auto from = recipe.Require<Color>("from");
    const auto to = recipe.Require<Color>("to");
    const auto direction = recipe.Get("direction", Direction::Vertical, DirectionCodec());
    return PaintLater(
        size, [=](int w, int h) { return TexturePatterns::Gradient(w, h, from, to, direction); });
  }
  if (pattern == "hues") {
    StrictObject recipe(data, context, at);
    recipe.Only({"pattern", "size", "direction"});
    const auto size = TextureSize(recipe);
    const auto direction = recipe.Get("direction", Direction::Horizontal, DirectionCodec());
    return PaintLater(size, [=](int w, int h) { return TexturePatterns::Hues(w, h, direction); });
  }
  if (pattern == "noise") {
    StrictObject recipe(data, context, at);
    recipe.Only({"pattern", "size", "cell", "seed", "colors"});
    const auto size = TextureSize(recipe);
    const auto colors = Colors(recipe, 2, 2);
    const int seed = recipe.Get<int>("seed", 1);
    const int cell = Positive(recipe, "cell", 8, kMaxTextureSide);
    return PaintLater(size, [=](int w, int h) {
      // A negative seed is accepted and wraps: -1 becomes 18446744073709551615. The conversion is
      // well defined, so a given seed gives the same number each time.
      return TexturePatterns::Noise(w, h, cell, static_cast<uint64_t>(seed), colors[0], colors[1]);
    });
  }
  if (pattern == "frame") {
    StrictObject recipe(data, context, at);
    recipe.Only({"pattern", "size", "border", "edge", "fill"});
    const auto size = TextureSize(recipe);
    const int border = Positive(recipe, "border", 2, kMaxTextureSide);
    const auto edge = recipe.Require<Color>("edge");
    const auto fill = recipe.Require<Color>("fill");
    return PaintLater(
        size, [=](int w, int h) { return TexturePatterns::Frame(w, h, border, edge, fill); });
  }
  context.Fail(JsonPath(at, "pattern"),
               "unknown pattern \"" + pattern +
                   "\" (solid, checker, stripes, gradient, hues, noise or frame)");
}

// Written as a negated comparison so that a NaN is refused along with zero and negative lengths;
// `value <= 0` would let it through.
float PositiveLength(const StrictObject& recipe, const char* key, float fallback) {
  const float value = recipe.Get<float>(key, fallback);
  if (!(value > 0.0f)) recipe.FailAt(key, "expected a length above 0");
  return value;
}

// Declared ahead because ReadShape and ReadComposite call each other. The recursion ends after one
// level, as ReadShape refuses a composite inside a composite.
std::shared_ptr<Mesh> ReadComposite(const StrictObject& recipe);

// A mesh recipe; `placement` names the extra keys a composite's part carries (and a part
// cannot itself be a composite).
std::shared_ptr<Mesh> ReadShape(const json& data, LoadContext& context, const std::string& at,
                                std::initializer_list<std::string_view> placement) {
  const std::string shape = KindOfRecipe(data, "shape", context, at);
  StrictObject recipe(data, context, at);
  if (shape == "box") {
    // `placement` is accepted here but not read: ReadComposite reads those keys itself. For a mesh
    // of its own the list is empty, so "offset" on it is an unknown key.
    recipe.Only({"shape", "size"}, placement);
    const Vec3 size = recipe.Get<Vec3>("size", Vec3::One());
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) recipe.FailAt("size", "expected sides above 0");
    return MeshShapes::Box(size);
  }
  if (shape == "plane") {
    recipe.Only({"shape", "size", "segments"}, placement);
    const Vec2 size = recipe.Get<Vec2>("size", Vec2::One());
    if (!(size.x > 0 && size.y > 0)) recipe.FailAt("size", "expected sides above 0");
    return MeshShapes::Plane(size, Positive(recipe, "segments", 1, kMaxSegments));
  }
  if (shape == "cylinder") {
    recipe.Only({"shape", "radius", "height", "segments"}, placement);
    // C++ leaves the order in which arguments are evaluated open, so with both "radius" and
    // "height" at fault either one may be the one reported.
    return MeshShapes::Cylinder(PositiveLength(recipe, "radius", 0.5f),
                                PositiveLength(recipe, "height", 1.0f),
                                Positive(recipe, "segments", 24, kMaxSegments));
  }
  if (shape == "sphere") {
    recipe.Only({"shape", "radius", "segments", "rings"}, placement);
    return MeshShapes::Sphere(PositiveLength(recipe, "radius", 0.5f),
                              Positive(recipe, "segments", 24, kMaxSegments),
                              Positive(recipe, "rings", 16, kMaxSegments));
  }
  // An empty `placement` marks an entry of "meshes"; a part always brings keys, so for it
  // "composite" falls through to the error below.
  if (shape == "composite" && placement.size() == 0) {
    recipe.Only({"shape", "parts"});
    return ReadComposite(recipe);
  }
  context.Fail(JsonPath(at, "shape"),
               "unknown shape \"" + shape +
                   (placement.size() == 0 ? "\" (box, plane, cylinder, sphere or composite)"
                                          : "\" (a part is a box, plane, cylinder or sphere)"));
}

std::shared_ptr<Mesh> ReadComposite(const StrictObject& recipe) {
  // The order matters: Value is asked for only once Has has found the key, and empty() only once
  // the value is known to be a list.
  if (!recipe.Has("parts") || !recipe.Value("parts").is_array() || recipe.Value("parts").empty()) {
    recipe.FailAt("parts", "a composite needs a list of parts");
  }
  auto mesh = std::make_shared<Mesh>();
  const json& parts = recipe.Value("parts");
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string partAt = JsonPath(recipe.At("parts"), i);
    // Gives the part's shape without its placement; the three extra names only keep ReadShape from
    // refusing the keys that are read next.
    std::shared_ptr<Mesh> shape =
        ReadShape(parts[i], recipe.context(), partAt, {"offset", "rotation", "scale"});
    // A second view of the same part, for the placement alone. It needs no key list, since
    // ReadShape has already checked the keys. The defaults leave a part where its shape was built,
    // and "rotation" is written as three Euler angles in degrees.
    const StrictObject placement(parts[i], recipe.context(), partAt);
    MeshShapes::Append(*mesh, *shape, placement.Get<Vec3>("offset", Vec3::Zero()),
                       placement.Get<Quat>("rotation", Quat::Identity()),
                       placement.Get<Vec3>("scale", Vec3::One()));
  }
  return mesh;
}

// Textures by name: those of the file being read first, then those already registered.
using TextureLookup = std::function<Ref<Texture>(const std::string& name)>;

// Reads a material, with white as its colour and black as its emission when those keys are absent.
// The texture lookup is passed in because textures of the same file are not registered yet when
// this runs.
std::shared_ptr<Material> ReadMaterial(const json& data, LoadContext& context,
                                       const std::string& at, const TextureLookup& findTexture) {
  StrictObject recipe(data, context, at);
  recipe.Only({"color", "emissionColor", "mainTexture", "floats", "keywords"});
  auto material = std::make_shared<Material>();
  material->SetColor(recipe.Get<Color>("color", Color::White()));
  material->SetEmissionColor(recipe.Get<Color>("emissionColor", Color::Black()));
  if (recipe.Has("mainTexture")) {
    // Inside assets.json the key says it is a texture: the plain name is enough.
    const auto name = recipe.Require<std::string>("mainTexture");
    Ref<Texture> texture = findTexture(name);
    // An unknown name stops the load here instead of leaving a material without its texture.
    if (texture.IsEmpty()) recipe.FailAt("mainTexture", "no Texture named \"" + name + "\"");
    material->SetMainTexture(texture);
  }
  if (recipe.Has("floats")) {
    const json& floats = recipe.Value("floats");
    if (!floats.is_object()) {
      recipe.FailAt("floats", "expected {\"_Name\": number, ...}, got " + DescribeJson(floats));
    }
    // Property names are taken as they come, so a misspelt one is not reported; only the values
    // are checked to be numbers.
    for (const auto& [property, value] : floats.items()) {
      float number = 0.0f;
      ReadValue(value, number, context, JsonPath(recipe.At("floats"), property));
      material->SetFloat(property, number);
    }
  }
  for (const std::string& keyword : recipe.Get<std::vector<std::string>>("keywords", {})) {
    material->EnableKeyword(keyword);
  }
  return material;
}

// Every entry of one section: {"Name": recipe, ...}.
template <class Fn>
void ForEachEntry(const json& document, const char* section, LoadContext& context, Fn&& read) {
  // A missing section is no fault: it just has no entries.
  auto found = document.find(section);
  if (found == document.end()) return;
  const std::string at = JsonPath("", section);
  if (!found->is_object()) {
    context.Fail(at, "expected {\"Name\": recipe, ...}, got " + DescribeJson(*found));
  }
  // nlohmann::json keeps object keys sorted, so entries are read by name and not in file order. Of
  // two faulty entries, "Alpha" is reported before "Zebra" wherever they stand.
  for (const auto& [name, recipe] : found->items()) read(name, recipe, JsonPath(at, name));
}

}  // namespace

// The order of the steps is part of the contract: section names are checked before anything is
// read, textures are read before the materials that may name them, and registration waits until
// every recipe and every further loader has succeeded.
void AssetLibrary::LoadDocument(const json& document, const std::string& file) {
  LoadContext context(file);
  if (!document.is_object()) context.Fail("", "expected {\"textures\": ..., \"materials\": ...}");
  for (const auto& [section, value] : document.items()) {
    (void)value;
    const bool known = section == "textures" || section == "meshes" || section == "materials" ||
                       Sections().count(section) > 0;
    if (!known) {
      context.Fail(
          JsonPath("", section), "unknown section \"" + section +
                                     "\" (textures, meshes, materials" +
                                     [] {
                                       std::string more;
                                       // The message lists what is registered right now, so a
                                       // section whose AddSection has not run yet is reported as
                                       // unknown and missing from this list.
                                       for (const auto& [name, loader] : Sections())
                                         more += ", " + name;
                                       return more;
                                     }() +
                                     ")");
    }
  }
  // Read everything first and register at the end, so a faulty file adds nothing of its own
  // (a further section's loader registers what it makes as it goes).
  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures;
  std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> meshes;
  std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials;
  ForEachEntry(document, "textures", context,
               [&](const std::string& name, const json& recipe, const std::string& at) {
                 textures.emplace_back(name, ReadTexture(recipe, context, at));
               });
  ForEachEntry(document, "meshes", context,
               [&](const std::string& name, const json& recipe, const std::string& at) {
                 // The empty list marks a mesh of its own, which may be a composite.
                 meshes.emplace_back(name, ReadShape(recipe, context, at, {}));
               });
  // The file's own textures win: if it defines "Road" and a "Road" is already registered, its
  // materials get the new one. The list is captured by reference, so this lookup must not outlive
  // the function.
  const TextureLookup findTexture = [&textures](const std::string& name) {
    for (const auto& [pending, texture] : textures) {
      if (pending == name) return Ref<Texture>(texture);
    }
    return Assets::FindRef<Texture>(name);
  };
  ForEachEntry(document, "materials", context,
               [&](const std::string& name, const json& recipe, const std::string& at) {
                 materials.emplace_back(name, ReadMaterial(recipe, context, at, findTexture));
               });
  // These loaders run before the lists above are registered, so one that searches Assets does not
  // find the textures, meshes or materials of this same document there. If one throws, none of
  // those lists is registered.
  for (const auto& entry : Sections()) {
    const SectionLoader& loader = entry.second;
    ForEachEntry(document, entry.first.c_str(), context,
                 [&](const std::string& name, const json& recipe, const std::string& at) {
                   loader(name, recipe, context, at);
                 });
  }
  for (const auto& [name, texture] : textures) Assets::Add(name, texture);
  for (const auto& [name, mesh] : meshes) Assets::Add(name, mesh);
  for (const auto& [name, material] : materials) Assets::Add(name, material);
  // Adds instead of assigning, because Load has already set the count to 0 and adds its prefabs
  // afterwards: 3 textures, 2 meshes and 4 materials give 9, and 5 prefabs then make 14.
  Loaded().count += textures.size() + meshes.size() + materials.size();
}

void AssetLibrary::Load(const ContentFolder& content) {
  LoadedState& state = Loaded();
  // All three must hold to skip the work. A cleared registry shows up as a different generation,
  // and another folder as a different root; either one leads to a full read.
  if (state.loaded && state.generation == Assets::Generation() && state.root == content.root()) {
    return;
  }
  state.count = 0;
  // assets.json is optional: a folder without it still gets its prefabs.
  if (std::filesystem::exists(content.AssetsFile())) {
    const std::string file = content.DisplayName(content.AssetsFile());
    LoadDocument(SceneFile::Read(content.AssetsFile(), file), file);
  }
  // Collected first and registered together, so one faulty prefab file keeps all of them out. What
  // assets.json gave is registered by then.
  std::vector<std::pair<std::string, std::shared_ptr<Prefab>>> prefabs;
  for (const auto& path : content.PrefabFiles()) {
    const std::string file = content.DisplayName(path);
    // The file name without its extension is the asset's name: prefabs/Car.json is registered as
    // "Car".
    prefabs.emplace_back(path.stem().string(),
                         std::make_shared<Prefab>(SceneFile::Read(path, file), file));
  }
  for (const auto& [name, prefab] : prefabs) Assets::Add(name, prefab);
  state.count += prefabs.size();
  // The record is written last, so when a first load throws, `loaded` is still false and the next
  // call reads the folder again.
  state.root = content.root();
  state.generation = Assets::Generation();
  state.loaded = true;
}

// Call this before the Load that should read the section: a load already done is not repeated for
// it. A second loader for the same name replaces the first.
void AssetLibrary::AddSection(const std::string& section, SectionLoader loader) {
  Sections()[section] = std::move(loader);
}

size_t AssetLibrary::LoadedCount() {
  return Loaded().count;
}

// The temporary folder object lives until Load returns, which is long enough, as Load keeps its
// own copy of the root path.
void LoadAssets(const std::filesystem::path& root) {
  AssetLibrary::Load(ContentFolder(root));
}

}  // namespace engine
