#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "engine/platform/FontAtlas.h"
#include "engine/platform/TextLayout.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine::testing {
namespace {

// A canvas whose units are the window's pixels, over an empty (black) scene.
class InterfaceDrawingTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    canvas_ = &scene().CreateObject("Canvas");
    canvas_->AddComponent<Canvas>().SetReferenceResolution({kWidth, kHeight});
    canvas_->AddComponent<RectTransform>();
  }
  // A widget at a rectangle measured from the screen's lower-left corner.
  GameObject& Widget(const std::string& name, Rect at) {
    GameObject& object = scene().CreateObject(name, canvas_);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
    rect.SetPivot(Vec2::Zero());
    rect.SetAnchoredPosition(at.min());
    rect.SetSizeDelta(at.size());
    return object;
  }
  // Screen pixel (x, y up from the bottom) in a capture (row 0 at the top).
  static Color32 At(const Texture& shot, int x, int y) { return shot.GetPixel(x, kHeight - 1 - y); }
  // Rows and columns holding text ink (bright pixels), as a box in screen pixels.
  static Rect InkBox(const Texture& shot) {
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (Brightness(At(shot, x, y)) > 300) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
      }
    }
    if (maxX < 0) return Rect{};
    return Rect{static_cast<float>(minX), static_cast<float>(minY),
                static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)};
  }

  GameObject* canvas_ = nullptr;
};

TEST_F(InterfaceDrawingTest, ImagesCoverExactlyTheirRectanglesInHierarchyOrderAsHitTestingSees) {
  GameObject& blue = Widget("Blue", {10, 10, 100, 60});
  blue.AddComponent<Image>().SetColor(Color::Blue());
  GameObject& red = Widget("Red", {60, 40, 100, 60});
  red.AddComponent<Image>().SetColor(Color::Red());
  auto shot = Shot();

  struct Probe {
    int x, y;
    Color32 colour;
    GameObject* hit;
  };
  const Color32 blueColour{0, 0, 255, 255}, redColour{255, 0, 0, 255}, none{0, 0, 0, 255};
  const Probe probes[] = {
      {10, 10, blueColour, &blue},   // the lower-left corner belongs to the widget
      {9, 10, none, nullptr},        // one pixel left of it does not
      {109, 39, blueColour, &blue},  // last column of the blue panel, below the red one
      {110, 39, none, nullptr},
      {80, 50, redColour, &red},  // the overlap: the later sibling is
                                  // on top
      {159, 99, redColour, &red},
      {160, 99, none, nullptr},
      {159, 100, none, nullptr},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(At(*shot, p.x, p.y), p.colour);
    // The pixel's centre, as the pointer would press it.
    const Vec2 pointer{p.x + 0.5f, p.y + 0.5f};
    EXPECT_EQ(UiLayout::Raycast(scene(), pointer), p.hit);
  }
}

TEST_F(InterfaceDrawingTest, TextStaysInsideItsRectangleAndIsCrispAtEverySize) {
  GameObject& label = Widget("Label", {20, 20, 280, 140});
  Text& text = label.AddComponent<Text>();
  text.SetText("Hello");
  text.SetColor(Color::White());
  text.SetAlignment(TextAnchor::MiddleCenter);

  text.SetFontSize(20);
  auto small = Shot();
  const Rect smallInk = InkBox(*small);
  text.SetFontSize(40);
  auto large = Shot();
  const Rect largeInk = InkBox(*large);

  for (const Rect& ink : {smallInk, largeInk}) {
    EXPECT_GT(ink.width, 0.0f);
    EXPECT_GE(ink.xMin(), 20.0f);
    EXPECT_LE(ink.xMax(), 300.0f);
    EXPECT_GE(ink.yMin(), 20.0f);
    EXPECT_LE(ink.yMax(), 160.0f);
    // Centred: as much room on the left as on the right, to a pixel or two.
    EXPECT_NEAR(ink.xMin() - 20.0f, 300.0f - ink.xMax(), 2.5f);
  }
  EXPECT_NEAR(largeInk.width / smallInk.width, 2.0f, 0.15f);
  EXPECT_NEAR(largeInk.height / smallInk.height, 2.0f, 0.2f);
  // Glyphs baked for the size drawn have fully covered pixels: nothing is smeared by scaling.
  int solidSmall = 0;
  for (const Color32& c : small->Pixels()) solidSmall += Brightness(c) >= 3 * 250 ? 1 : 0;
  EXPECT_GT(solidSmall, 40);
}

// Many text sizes on one screen (a level's prompts come over its read-outs): every text still
// draws with its own size's glyphs.
TEST_F(InterfaceDrawingTest, ManyTextSizesOnOneScreenEachDrawTheirOwnGlyphs) {
  std::vector<GameObject*> labels;
  const int sizes = 14;
  for (int i = 0; i < sizes; ++i) {
    GameObject& label =
        Widget("Label" + std::to_string(i),
               {static_cast<float>((i % 5) * 64), static_cast<float>((i / 5) * 60), 64, 60});
    Text& text = label.AddComponent<Text>();
    text.SetText("Hg");
    text.SetColor(Color::White());
    text.SetFontSize(10 + i * 2);
    labels.push_back(&label);
  }
  auto all = Shot();
  for (size_t i = 1; i < labels.size(); ++i) labels[i]->SetActive(false);
  auto first = Shot();
  int differing = 0, ink = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 64; ++x) {
      differing += At(*all, x, y) == At(*first, x, y) ? 0 : 1;
      ink += Brightness(At(*first, x, y)) > 300 ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 10) << "the first text draws";
  EXPECT_EQ(differing, 0) << "the first text looks the same with the others on screen";
}

// Texts, plain panels and text cursors share one draw whatever their order; a textured image
// starts another, shared by the next image when it has the same texture. The picture keeps
// the hierarchy's order: a panel over a text hides it, a text over a panel shows on it.
TEST_F(InterfaceDrawingTest, PanelsAndTextsDrawInOneBatchInHierarchyOrder) {
  auto green = std::make_shared<Texture>(4, 4);
  for (Color32& c : green->MutablePixels()) c = Color32{0, 255, 0, 255};
  auto grey = std::make_shared<Texture>(4, 4);
  for (Color32& c : grey->MutablePixels()) c = Color32{128, 128, 128, 255};
  struct Case {
    const char* name;
    std::vector<const char*> widgets;  // in hierarchy order: P panel, T text, G/Y images
    int draws;
  };
  const Case cases[] = {
      {"panels and texts of two sizes interleaved", {"P", "T", "P", "t", "P"}, 1},
      {"an image between texts", {"T", "G", "t"}, 3},
      {"two images of one texture side by side", {"T", "G", "G", "t"}, 3},
      {"two textures side by side", {"T", "G", "Y", "t"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> made;
    for (size_t i = 0; i < c.widgets.size(); ++i) {
      const float x = 10.0f + 50.0f * static_cast<float>(i);
      GameObject& widget = Widget("W" + std::to_string(i), {x, 10, 60, 40});
      const std::string kind = c.widgets[i];
      if (kind == "P") widget.AddComponent<Image>().SetColor(Color::Blue());
      if (kind == "G" || kind == "Y") {
        Image& image = widget.AddComponent<Image>();
        image.SetTexture(kind == "G" ? green : grey);
      }
      if (kind == "T" || kind == "t") {
        Text& text = widget.AddComponent<Text>();
        text.SetText("Hg");
        text.SetFontSize(kind == "T" ? 30 : 16);
      }
      made.push_back(&widget);
    }
    Shot();
    EXPECT_EQ(RenderSystem::Of(*engine_).LastFrame().interfaceDrawCalls, c.draws);
    for (GameObject* widget : made) scene().Destroy(*widget);
    Shot();
  }

  // A text between two panels: the first panel shows through round its glyphs, the second
  // covers its right half.
  GameObject& under = Widget("Under", {20, 20, 200, 100});
  under.AddComponent<Image>().SetColor(Color::Blue());
  GameObject& label = Widget("Label", {20, 20, 200, 100});
  Text& text = label.AddComponent<Text>();
  text.SetText("HHHHHH");
  text.SetFontSize(40);
  text.SetColor(Color::White());
  text.SetAlignment(TextAnchor::MiddleCenter);
  GameObject& over = Widget("Over", {120, 20, 100, 100});
  over.AddComponent<Image>().SetColor(Color::Red());
  auto all = Shot();
  EXPECT_EQ(RenderSystem::Of(*engine_).LastFrame().interfaceDrawCalls, 1);
  over.SetActive(false);
  auto uncovered = Shot();
  int inkLeft = 0, inkRight = 0;
  for (int y = 20; y < 120; ++y) {
    for (int x = 20; x < 220; ++x) {
      const Color32 seen = At(*all, x, y);
      const bool ink = Brightness(At(*uncovered, x, y)) >= 3 * 250;
      if (x >= 120) {
        EXPECT_EQ(seen, (Color32{255, 0, 0, 255})) << x << "," << y;
        inkRight += ink ? 1 : 0;
      } else {
        EXPECT_EQ(seen, At(*uncovered, x, y)) << x << "," << y;
        if (!ink) continue;
        ++inkLeft;
        EXPECT_EQ(seen, (Color32{255, 255, 255, 255})) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inkLeft, 100) << "the text shows over the panel under it";
  EXPECT_GT(inkRight, 100) << "the covered half has ink to hide";
}

// A screen whose texts do not fit on the font sheet beside what earlier screens left there
// starts the sheet afresh and looks just as it does on a fresh sheet.
TEST_F(InterfaceDrawingTest, ASheetFullOfEarlierGlyphsStartsAfreshForTheNextScreen) {
  // Every printable ASCII character, and every Latin-1 one above it, at the largest size.
  std::string upper, lower;
  for (char c = '!'; c <= '~'; ++c) upper += c;
  for (int c = 0xA1; c <= 0xFF; ++c) {
    lower += static_cast<char>(0xC0 | (c >> 6));
    lower += static_cast<char>(0x80 | (c & 0x3F));
  }
  {
    // The same sheet as the renderer's, filled in the same order, shows that either screen
    // fits alone and the second does not beside the first.
    FontAtlas atlas(FontAtlas::DefaultFontPath());
    const Rect box{0, 0, 100000, 300};
    TextLayout(atlas.Face(256), lower, box, TextAnchor::UpperLeft);
    ASSERT_FALSE(atlas.overflowed());
    atlas.Clear();
    TextLayout(atlas.Face(256), upper, box, TextAnchor::UpperLeft);
    ASSERT_FALSE(atlas.overflowed());
    TextLayout(atlas.Face(256), lower, box, TextAnchor::UpperLeft);
    ASSERT_TRUE(atlas.overflowed()) << "the test needs more text";
  }
  GameObject& first = Widget("First", {0, 0, 100000, 180});
  Text& big = first.AddComponent<Text>();
  big.SetText(upper);
  big.SetFontSize(256);
  // Ending at the screen's right edge, so the glyphs on screen are the ones baked last.
  GameObject& second = Widget("Second", {kWidth - 100000.0f, 10, 100000, 170});
  Text& other = second.AddComponent<Text>();
  other.SetText(lower);
  other.SetFontSize(256);
  other.SetAlignment(TextAnchor::UpperRight);

  // The first screen fills the sheet before the second comes.
  second.SetActive(false);
  Shot();
  first.SetActive(false);
  second.SetActive(true);
  auto again = Shot();
  // The second screen drawn by a renderer of its own, on a fresh sheet.
  auto renderer = std::make_unique<GlRenderer>();
  renderer->SetSize(kWidth, kHeight);
  renderer_ = renderer.get();
  RenderSystem::Of(*engine_).SetBackend(std::move(renderer));
  auto fresh = Shot();
  EXPECT_GT(std::count_if(fresh->Pixels().begin(), fresh->Pixels().end(),
                          [](Color32 c) { return Brightness(c) > 300; }),
            1000)
      << "the second screen's last glyphs show";
  EXPECT_EQ(again->Pixels(), fresh->Pixels());
  for (const LogLine& line : Log::Captured())
    EXPECT_EQ(line.text.find("font sheet"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
