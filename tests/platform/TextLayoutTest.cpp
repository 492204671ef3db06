/*
 * Checks how text becomes placed glyphs: UTF-8 bytes are decoded to codepoints, a FontAtlas face
 * of one size supplies their glyphs, and TextLayout breaks and aligns the lines in a rectangle.
 * Expected positions come from measuring text with the same face, so they hold for whatever font
 * the default path gives. The layout tests share one atlas, while the tests of the atlas itself
 * build their own. The last test runs the content's JSON texts through the same decoding and glyph
 * lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/platform/TextLayout.h"

namespace engine {
namespace {

// The atlas lives for the whole suite, so glyphs baked by one test are still there for the next. A
// test that counts glyphs or fills the sheet needs an atlas of its own.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { atlas_ = new FontAtlas(FontAtlas::DefaultFontPath()); }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  FontFace& Sheet(int size = 20) { return atlas_->Face(size); }
  float Width(const std::string& text) {
    // The box is far wider than the short texts measured here, so they stay on one line and the
    // width is unwrapped.
    const TextLayout layout(Sheet(), text, Rect{0, 0, 10000, 100}, TextAnchor::UpperLeft);
    return layout.Width();
  }

  static inline FontAtlas* atlas_ = nullptr;
};

TEST_F(TextLayoutTest, WrapsAtSpacesToTheRectangleAndKeepsLongWordsWhole) {
  const float two = Width("alpha beta");
  const std::string text = "alpha beta alpha beta";
  // Two words fit with one unit to spare and a third does not, so four words make two lines.
  const TextLayout wrapped(Sheet(), text, Rect{0, 0, two + 1.0f, 200}, TextAnchor::UpperLeft);
  EXPECT_EQ(wrapped.LineCount(), 2u);
  EXPECT_LE(wrapped.Width(), two + 1.0f);

  const std::string word = "extraordinarily";
  // The word is wider than the 10-unit box, yet it is neither split nor preceded by an empty line;
  // it simply runs past the edge.
  const TextLayout narrow(Sheet(), word, Rect{0, 0, 10, 200}, TextAnchor::UpperLeft);
  EXPECT_EQ(narrow.LineCount(), 1u);
  EXPECT_FLOAT_EQ(narrow.Width(), Width(word));

  const TextLayout lines(Sheet(), "one\ntwo\n", Rect{0, 0, 500, 200}, TextAnchor::UpperLeft);
  EXPECT_EQ(lines.LineCount(), 3u) << "a trailing newline starts an empty line";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInsideItsRectangle) {
  const Rect box{100, 50, 300, 200};
  const float width = Width("Mid");
  struct Case {
    TextAnchor anchor;
    float left;      // expected pen start
    float topSpace;  // room above the line
  };
  const float line = Sheet().LineHeight();
  // The box spans x 100 to 400 and is 200 high. Centring puts half of the unused width on the
  // left, and the lower right anchor leaves all the unused height above the single line.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 100, 0},
      {TextAnchor::MiddleCenter, 100 + (300 - width) / 2, (200 - line) / 2},
      {TextAnchor::LowerRight, 400 - width, 200 - line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    const TextLayout layout(Sheet(), "Mid", box, c.anchor);
    const Rect caret = layout.CaretAt(0);
    EXPECT_NEAR(caret.x, c.left, 1.0f);
    // The caret spans ascent to descent; the line's top is the ascent above the baseline.
    EXPECT_NEAR(box.yMax() - caret.yMax(), c.topSpace, 1.5f);
  }
}

TEST_F(TextLayoutTest, CaretStandsAfterTheGivenBytesOnTheirLine) {
  const std::string text = "ab cd";
  const Rect box{0, 0, 1000, 100};
  const TextLayout layout(Sheet(), text, box, TextAnchor::UpperLeft);
  EXPECT_NEAR(layout.CaretAt(2).x, Width("ab"), 1.0f);
  EXPECT_NEAR(layout.CaretAt(text.size()).x, Width(text), 1.0f);
  EXPECT_NEAR(layout.CaretAt(999).x, Width(text), 1.0f) << "past the end clamps to the end";

  // Offset 2 is just before the newline and offset 3 just after it, so neighbouring offsets give
  // carets on different lines. Since y grows upward, the first line has the larger y.
  const TextLayout twoLines(Sheet(), "ab\ncd", box, TextAnchor::UpperLeft);
  const Rect endOfFirst = twoLines.CaretAt(2);
  const Rect startOfSecond = twoLines.CaretAt(3);
  EXPECT_NEAR(endOfFirst.x, Width("ab"), 1.0f);
  EXPECT_NEAR(startOfSecond.x, 0.0f, 1.0f);
  EXPECT_NEAR(endOfFirst.y - startOfSecond.y, Sheet().LineHeight(), 1.0f);
}

TEST_F(TextLayoutTest, GlyphsSitOnWholePixels) {
  // The fractional box corner together with centring would put glyphs between pixels if their
  // positions were not rounded.
  const TextLayout layout(Sheet(17), "Sharp text, 1.5x", Rect{0.3f, 0.7f, 500, 100},
                          TextAnchor::MiddleCenter);
  ASSERT_FALSE(layout.Glyphs().empty());
  for (const auto& glyph : layout.Glyphs()) {
    EXPECT_EQ(glyph.screen.x, std::round(glyph.screen.x));
    EXPECT_EQ(glyph.screen.y, std::round(glyph.screen.y));
  }
}

TEST(Utf8Test, DecodesCharactersAndReadsBrokenOnesAsQuestionMarks) {
  struct Case {
    std::string text;
    uint32_t first;
    size_t after;
  };
  // The index must end just past the bytes consumed. For é, the low bits of C3 and A9 combine as
  // 0xC0 | 0x29 = 0xE9. A sequence cut short gives one question mark for all its bytes, so E2 82
  // moves the index by 2.
  const Case cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},             // é
      {"\xE2\x82\xAC", 0x20AC, 3},       // €
      {"\xF0\x9F\x9A\x97", 0x1F697, 4},  // a car
      {"\xC3", '?', 1},                  // cut short
      {"\xE2\x82", '?', 2},
      {"\xC3(", '?', 1},  // not a continuation byte: the next character survives
      {"\xFF", '?', 1},
  };
  for (const Case& c : cases) {
    size_t index = 0;
    EXPECT_EQ(TextLayout::NextCodepoint(c.text, index), c.first);
    EXPECT_EQ(index, c.after);
  }
}

TEST(FontAtlasTest, AMissingFontFileIsAClearError) {
  try {
    FontAtlas atlas("/nonexistent/font.ttf");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/font.ttf"), std::string::npos);
  }
}

// Glyphs are baked the first time a text uses them, once per size; a fuller sheet grows without
// moving what it holds, and one at its largest that fills up says so and can start afresh.
TEST(FontAtlasTest, BakesGlyphsOnFirstUseAndGrowsUntilFull) {
  FontAtlas atlas(FontAtlas::DefaultFontPath());
  EXPECT_EQ(atlas.GlyphCount(), 0u) << "nothing is baked before a text asks";
  const Rect box{0, 0, 1000, 100};
  TextLayout(atlas.Face(20), "Hello", box, TextAnchor::UpperLeft);
  // "Hello" has four different letters, H, e, l and o, and "Hole" is made of the same four.
  EXPECT_EQ(atlas.GlyphCount(), 4u);
  TextLayout(atlas.Face(20), "Hole", box, TextAnchor::UpperLeft);
  EXPECT_EQ(atlas.GlyphCount(), 4u) << "the same size's glyphs are baked once";

  // Kept as a copy, so the old position can still be compared after the sheet has grown.
  const FontFace::Glyph first = atlas.Face(20).Find('H');
  // Reads the sheet as it is at the time of the call, with the current width as the row stride.
  // The glyph's x1 and y1 are exclusive.
  auto texels = [&](const FontFace::Glyph& g) {
    std::vector<uint8_t> out;
    for (int y = g.y0; y < g.y1; ++y) {
      for (int x = g.x0; x < g.x1; ++x) out.push_back(atlas.coverage()[y * atlas.width() + x]);
    }
    return out;
  };
  const std::vector<uint8_t> before = texels(first);
  // Without enough fully covered texels, the later comparisons could pass on blank glyphs.
  EXPECT_GT(std::count(before.begin(), before.end(), 255), 10);
  const int startHeight = atlas.height();
  std::string alphabet;
  for (char c = 'A'; c <= 'Z'; ++c) alphabet += c;
  // Up to 28 sizes of 26 letters are baked, stopping at the first overflow. Each size needs new
  // glyphs, which is what forces the growth.
  for (int size = 40; size <= 256 && !atlas.overflowed(); size += 8) {
    TextLayout(atlas.Face(size), alphabet, box, TextAnchor::UpperLeft);
  }
  EXPECT_GT(atlas.height(), startHeight);
  EXPECT_EQ(atlas.Face(20).Find('H').x0, first.x0);
  EXPECT_EQ(texels(atlas.Face(20).Find('H')), before) << "growing keeps every glyph in place";
  ASSERT_TRUE(atlas.overflowed()) << "the big sizes filled even the largest sheet";
  EXPECT_EQ(atlas.height(), FontAtlas::kMaxHeight);

  atlas.Clear();
  EXPECT_FALSE(atlas.overflowed());
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  // Find bakes the glyph on demand here, as the sheet was just emptied. Only its texels are
  // compared, since its place on the sheet may differ.
  const FontFace::Glyph again = atlas.Face(20).Find('H');
  EXPECT_EQ(texels(again), before) << "a glyph baked again looks the same";
}

// Every text the content writes is drawn with real glyphs, never the '?' that stands in for a
// character the font lacks (a reaction face once showed as a question mark).
TEST_F(TextLayoutTest, EveryCharacterTheContentWritesHasItsGlyph) {
  const char* content = std::getenv("DRIVETOWN_CONTENT");
  if (content == nullptr) GTEST_SKIP() << "DRIVETOWN_CONTENT is not set";
  FontFace& face = Sheet(40);
  // A set reports a character repeated within one text only once, and lists the failures in a
  // stable order.
  std::set<std::string> missing;
  auto check = [&](const std::string& file, const std::string& text) {
    // The loop has no increment because NextCodepoint moves i past each character.
    for (size_t i = 0; i < text.size();) {
      const uint32_t codepoint = TextLayout::NextCodepoint(text, i);
      const FontFace::Glyph& glyph = face.Find(codepoint);
      // A glyph also needs some width to count as drawn, except for the space and the no-break
      // space, which have no ink.
      const bool drawn = atlas_->HasGlyph(codepoint) &&
                         (codepoint == ' ' || codepoint == 0xA0 || glyph.x1 > glyph.x0);
      // Control characters such as newlines need no glyph.
      if (codepoint >= 32 && !drawn) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", codepoint);
        missing.insert(file + ": " + hex + " in \"" + text + "\"");
      }
    }
  };
  int texts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json document = nlohmann::json::parse(in);
    const std::string file = entry.path().filename().string();
    // A std::function, so that the lambda can call itself for nested objects and arrays.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& value) {
      if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
          if (key == "text" && item.is_string()) {
            check(file, item.get_ref<const std::string&>());
            ++texts;
          }
          walk(item);
        }
      } else if (value.is_array()) {
        for (const auto& item : value) walk(item);
      }
    };
    walk(document);
  }
  // Guards against a wrong folder, where no text would be checked and the test would pass.
  EXPECT_GT(texts, 100) << "the content's texts were not found";
  for (const std::string& line : missing) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace engine
