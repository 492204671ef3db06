/*
 * Feeds asset recipes written as JSON to the asset library and checks the textures, meshes and
 * materials that come out, or the error that refuses them. Each test loads a document under the
 * name "assets.json" and then looks its assets up by name in the shared Assets registry, which is
 * cleared before every test. Textures are checked pixel by pixel, meshes by triangle count, bounds
 * and facing. Faulty documents must give an exact message and leave nothing registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/MeshShapes.h"
#include "engine/assets/Texture.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

class AssetRecipes : public ::testing::Test {
 protected:
  void SetUp() override { Assets::Clear(); }
  // The file name is passed twice, to the parser and to the library; the messages checked below
  // begin with it.
  static void Load(const std::string& text) {
    AssetLibrary::LoadDocument(SceneFile::Parse(text, "assets.json"), "assets.json");
  }
  static Texture& TextureNamed(const char* name) {
    Texture* texture = Assets::Find<Texture>(name);
    // Throws instead of returning null, so a missing texture fails the test with its name and
    // callers can use the reference directly.
    if (texture == nullptr) throw std::runtime_error(std::string("no texture ") + name);
    return *texture;
  }
};

struct Pixel {
  int x;
  int y;
  Color32 color;
};
// A recipe with the size it must give and a few pixels picked where the pattern changes, not the
// whole picture.
struct TextureCase {
  const char* recipe;
  int width;
  int height;
  std::vector<Pixel> pixels;
};

const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};

TEST_F(AssetRecipes, TexturePatternsPaintTheirPixels) {
  // Checker cells take the first colour when x / cell + y / cell is even: (4, 4) gives 1 + 1, so
  // white, and (4, 0) gives 1, so black. Stripes use x / band, or y / band when vertical: x = 5
  // gives 2, the third colour. The gradient's middle is 127.5, rounded up to 128. Vertical hues
  // start at the highest y and run down, while vertical stripes start at y = 0.
  const TextureCase cases[] = {
      {R"({"pattern": "solid", "size": [2, 3], "color": "#ff0000"})", 2, 3, {{1, 2, kRed}}},
      {R"({"pattern": "checker", "size": [8, 8], "cell": 4, "colors": ["#ffffff", "#000000"]})",
       8,
       8,
       {{0, 0, kWhite}, {3, 3, kWhite}, {4, 0, kBlack}, {0, 4, kBlack}, {4, 4, kWhite}}},
      {R"({"pattern": "stripes", "size": [6, 2], "band": 2, "colors": ["#ffffff", "#000000", "#ff0000"]})",
       6,
       2,
       {{1, 1, kWhite}, {2, 0, kBlack}, {5, 1, kRed}}},
      {R"({"pattern": "stripes", "size": [2, 4], "band": 2, "colors": ["#ffffff", "#000000"], "direction": "vertical"})",
       2,
       4,
       {{1, 1, kWhite}, {1, 2, kBlack}}},
      {R"({"pattern": "gradient", "size": [1, 3], "from": "#000000", "to": "#ffffff"})",
       1,
       3,
       {{0, 0, kBlack}, {0, 1, Color32{128, 128, 128, 255}}, {0, 2, kWhite}}},
      // Red, green at a third, blue at two thirds, and red again at the far end.
      {R"({"pattern": "hues", "size": [7, 1]})",
       7,
       1,
       {{0, 0, kRed},
        {2, 0, Color32{0, 255, 0, 255}},
        {4, 0, Color32{0, 0, 255, 255}},
        {6, 0, kRed}}},
      {R"({"pattern": "hues", "size": [1, 4], "direction": "vertical"})",
       1,
       4,
       {{0, 3, kRed},
        {0, 2, Color32{0, 255, 0, 255}},
        {0, 1, Color32{0, 0, 255, 255}},
        {0, 0, kRed}}},
      {R"({"pattern": "frame", "size": [5, 5], "border": 1, "edge": "#000000", "fill": "#ff0000"})",
       5,
       5,
       {{0, 2, kBlack}, {4, 4, kBlack}, {2, 2, kRed}, {1, 3, kRed}}},
  };
  for (const TextureCase& c : cases) {
    // Every recipe is loaded under the same name, so each load has to replace the texture of the
    // case before.
    Load(std::string(R"({"textures": {"T": )") + c.recipe + "}}");
    const Texture& texture = TextureNamed("T");
    EXPECT_EQ(texture.width(), c.width) << c.recipe;
    EXPECT_EQ(texture.height(), c.height) << c.recipe;
    // Loading the content checks the recipe; its pixels wait until something reads them.
    EXPECT_FALSE(texture.painted()) << c.recipe;
    // Reading a pixel is what paints the texture, so the size and painted checks above must come
    // before this loop.
    for (const Pixel& p : c.pixels) {
      EXPECT_EQ(texture.GetPixel(p.x, p.y), p.color) << c.recipe << " at " << p.x << "," << p.y;
    }
    EXPECT_TRUE(texture.painted()) << c.recipe;
    EXPECT_EQ(texture.Pixels().size(), static_cast<size_t>(c.width * c.height)) << c.recipe;
  }
}

TEST_F(AssetRecipes, NoiseRepeatsForASeedAndVariesAcrossSeeds) {
  Load(R"({"textures": {
    "A": {"pattern": "noise", "size": [16, 16], "cell": 4, "seed": 7, "colors": ["#000000", "#ffffff"]},
    "B": {"pattern": "noise", "size": [16, 16], "cell": 4, "seed": 7, "colors": ["#000000", "#ffffff"]},
    "C": {"pattern": "noise", "size": [16, 16], "cell": 4, "seed": 8, "colors": ["#000000", "#ffffff"]}}})");
  EXPECT_EQ(TextureNamed("A").Pixels(), TextureNamed("B").Pixels());
  EXPECT_NE(TextureNamed("A").Pixels(), TextureNamed("C").Pixels());
  // With 16 x 16 pixels and cells of 4 there are 16 cells. One flat shade per cell could give at
  // most 16, so more than that shows blending within the cells.
  std::set<uint8_t> shades;
  for (const Color32& pixel : TextureNamed("A").Pixels()) shades.insert(pixel.r);
  EXPECT_GT(shades.size(), 16u) << "smooth noise has many shades, not two";
}

// Every triangle of a closed shape centred on the origin faces away from it, and each vertex
// normal agrees with its triangle.
void ExpectOutwardFacing(const Mesh& mesh, const std::string& what) {
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size()) << what;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    // Checks the indices before they are used; a failed ASSERT returns from this helper at once,
    // so nothing is read past the end.
    ASSERT_LT(std::max({ia, ib, ic}), mesh.positions.size()) << what;
    const Vec3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
    // The cross product points to the side the triangle faces, and its length is twice the area,
    // so a length near 0 means a collapsed triangle.
    const Vec3 face = Vec3::Cross(b - a, c - a);
    ASSERT_GT(face.Magnitude(), 1e-6f) << what << " has a triangle without area";
    // For a shape round the origin, the triangle's centre is itself an outward direction, so a
    // positive dot product means the face points away. The normal compared next is that of the
    // triangle's first corner.
    EXPECT_GT(Vec3::Dot(face, (a + b + c) * (1.0f / 3.0f)), 0.0f) << what << " triangle " << t / 3;
    EXPECT_GT(Vec3::Dot(face, mesh.normals[ia]), 0.0f) << what << " triangle " << t / 3;
  }
}

TEST_F(AssetRecipes, MeshShapesHaveTheirSizeAndFaceOutward) {
  struct MeshCase {
    const char* recipe;
    size_t triangles;
    Vec3 low;
    Vec3 high;
    bool closed;
  };
  // Triangle counts follow from the segments: the plane has 2 x 2 squares of 2, the cylinder 16
  // round the side and 8 on each cap, and the sphere 2 * 8 * (4 - 1) = 48, as the rings at the
  // poles have one triangle per segment. In the composite, the upper box spans y from 1 to 2 and,
  // scaled by 2, z from -1 to 1, so the lower box sets the z bounds. The plane and the composite
  // skip the facing check, which needs a closed shape centred on the origin.
  const MeshCase cases[] = {
      {R"({"shape": "box", "size": [2, 4, 6]})", 12, {-1, -2, -3}, {1, 2, 3}, true},
      {R"({"shape": "plane", "size": [10, 4], "segments": 2})", 8, {-5, 0, -2}, {5, 0, 2}, false},
      {R"({"shape": "cylinder", "radius": 1, "height": 2, "segments": 8})",
       32,
       {-1, -1, -1},
       {1, 1, 1},
       true},
      {R"({"shape": "sphere", "radius": 2, "segments": 8, "rings": 4})",
       48,
       {-2, -2, -2},
       {2, 2, 2},
       true},
      {R"({"shape": "composite", "parts": [
          {"shape": "box", "size": [2, 1, 4], "offset": [0, 0.5, 0]},
          {"shape": "box", "size": [1, 1, 1], "offset": [0, 1.5, 0], "scale": [1, 1, 2]}]})",
       24,
       {-1, 0, -2},
       {1, 2, 2},
       false},
  };
  for (const MeshCase& c : cases) {
    Load(std::string(R"({"meshes": {"M": )") + c.recipe + "}}");
    const Mesh& mesh = *Assets::Find<Mesh>("M");
    EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.recipe;
    EXPECT_LT(Vec3::Distance(mesh.BoundsMin(), c.low), 1e-4f) << c.recipe;
    EXPECT_LT(Vec3::Distance(mesh.BoundsMax(), c.high), 1e-4f) << c.recipe;
    if (c.closed) ExpectOutwardFacing(mesh, c.recipe);
    for (const Vec3& normal : mesh.normals) EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-4f);
  }
}

TEST_F(AssetRecipes, APartTurnedInACompositeKeepsItsNormalsOutward) {
  // The cylinder stands along Y with radius 0.5 and height 0.2. After a quarter turn about Z its
  // reach along X is half the height, 0.1, where it was 0.5 before.
  auto wheel = MeshShapes::Cylinder(0.5f, 0.2f, 12);
  Mesh turned;
  MeshShapes::Append(turned, *wheel, Vec3::Zero(), Quat::Euler(0, 0, 90), Vec3{1, 1, 1});
  ExpectOutwardFacing(turned, "turned cylinder");
  EXPECT_NEAR(turned.BoundsMax().x, 0.1f, 1e-4f) << "the axle now lies along X";
}

TEST_F(AssetRecipes, MaterialsTakeColourTextureFloatsAndKeywords) {
  // The material refers to a texture from the same document, so textures must be ready before
  // materials are resolved. The two colours use both accepted forms, a list of numbers and a hex
  // string.
  Load(R"({"textures": {"Grid": {"pattern": "solid", "color": "#00ff00"}},
           "materials": {"Paint": {"color": [1, 0, 0, 0.5], "emissionColor": "#0000ff",
                                   "mainTexture": "Grid",
                                   "floats": {"_Metallic": 0.75, "_Glossiness": 0.25},
                                   "keywords": ["_EMISSION"]}}})");
  const Material& paint = *Assets::Find<Material>("Paint");
  EXPECT_EQ(paint.color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(paint.emissionColor(), Color::Blue());
  // Compares addresses: the material must hold the registered texture itself, not an equal copy.
  EXPECT_EQ(paint.mainTexture().TryGet(), Assets::Find<Texture>("Grid"));
  EXPECT_FLOAT_EQ(paint.GetFloat("_Metallic"), 0.75f);
  EXPECT_FLOAT_EQ(paint.GetFloat("_Glossiness"), 0.25f);
  EXPECT_TRUE(paint.IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(paint.IsKeywordEnabled("_NORMALMAP"));
}

TEST_F(AssetRecipes, FaultyRecipesAreRefusedWholeWithTheirPath) {
  struct Broken {
    const char* text;
    const char* error;
  };
  // Each message has the file name, the path to the faulty value within the document, and the
  // reason. The paths go down into lists by index, as in /meshes/M/parts/0/shape.
  const Broken cases[] = {
      {R"({"sounds": {}})",
       R"(assets.json: /sounds: unknown section "sounds" (textures, meshes, materials))"},
      {R"({"textures": {"T": {"pattern": "plaid"}}})",
       "assets.json: /textures/T/pattern: unknown pattern \"plaid\" (solid, checker, stripes, "
       "gradient, hues, noise or frame)"},
      {R"({"textures": {"T": {"pattern": "checker", "colors": ["#ffffff"]}}})",
       "assets.json: /textures/T/colors: expected 2 colours"},
      {R"({"textures": {"T": {"pattern": "solid", "color": "#fff", "size": [4, 4]}}})",
       "assets.json: /textures/T/color: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, "
       "a] from 0 to 1), got \"#fff\""},
      {R"({"textures": {"T": {"pattern": "solid", "color": "#ffffff", "size": [0, 4]}}})",
       "assets.json: /textures/T/size: a texture side is a whole number of pixels from 1 to 4096"},
      {R"({"textures": {"T": {"pattern": "solid", "color": "#ffffff", "cell": 2}}})",
       "assets.json: /textures/T/cell: unknown key \"cell\" (known: pattern, size, color)"},
      {R"({"meshes": {"M": {"shape": "box", "size": [1, -1, 1]}}})",
       "assets.json: /meshes/M/size: expected sides above 0"},
      {R"({"meshes": {"M": {"shape": "composite", "parts": [{"shape": "composite"}]}}})",
       "assets.json: /meshes/M/parts/0/shape: unknown shape \"composite\" (a part is a box, "
       "plane, cylinder or sphere)"},
      {R"({"meshes": {"M": {"shape": "cylinder", "segments": 100000}}})",
       "assets.json: /meshes/M/segments: expected a whole number from 1 to 256"},
      {R"({"materials": {"P": {"mainTexture": "Missing"}}})",
       R"(assets.json: /materials/P/mainTexture: no Texture named "Missing")"},
      {R"({"materials": {"P": {"floats": {"_Metallic": "shiny"}}}})",
       R"(assets.json: /materials/P/floats/_Metallic: expected a number, got "shiny")"},
  };
  for (const Broken& c : cases) {
    try {
      // A good texture read before the faulty recipe, in the same file.
      nlohmann::json document = nlohmann::json::parse(c.text);
      // Indexing creates the "textures" section where the case has none. The JSON object keeps its
      // keys sorted, so "Early" comes ahead of the faulty "T" in the dumped text.
      document["textures"]["Early"] = {{"pattern", "solid"}, {"color", "#ffffff"}};
      Load(document.dump());
      // Unlike FAIL, this records the failure without leaving the test, so the remaining cases
      // still run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const SceneError& error) {
      // Compares the whole message, so any change to its wording or to the listed choices must be
      // made here too.
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_EQ(Assets::Find<Texture>("Early"), nullptr) << "a refused file adds nothing";
  }
}

}  // namespace
}  // namespace engine
