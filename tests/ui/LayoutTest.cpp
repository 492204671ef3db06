/*
 * Checks the geometry of the user interface: where anchors, pivots and offsets place a rectangle,
 * how a canvas scales to the screen, and how points convert between the two. The last tests turn
 * to what is built on that geometry, the ordered draw list and the hit test. Most tests place
 * widgets in canvas units, set a screen resolution and compare rectangles worked out by hand.
 * Screen resolution is set through static calls, so it has to be chosen before any scaled value is
 * read.
 */
#include <vector>

#include "engine/input/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

using Layout = UiFixture;

struct AnchorCase {
  const char* name;
  // The anchors are fractions of the parent's size, the pivot is a fraction of the rectangle's own
  // size, and the last two are in canvas units. sizeDelta is added to the span between the
  // anchors, so it is the full size only where both anchors coincide.
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // in the parent, a 400 x 200 panel at (100, 50)
};

TEST_F(Layout, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  // For the centred case the anchor point is (100 + 200, 50 + 100) = (300, 150), and half of 40 x
  // 20 taken off gives (280, 140). Stretched, the size is 400 - 20 by 200 - 40. In the last case
  // the anchors span x 100 to 300; a pivot of 1 measures from 300, the offset makes it 305, and
  // the width of 200 puts the left edge at 105.
  const std::vector<AnchorCase> cases = {
      {"centred point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {40, 20},
       {280, 140, 40, 20}},
      {"pivot at lower left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {10, 5},
       {40, 20},
       {310, 155, 40, 20}},
      {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {450, 220, 40, 20}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {110, 70, 380, 160}},
      {"left half, pivot right", {0, 0}, {0.5f, 1}, {1, 0.5f}, {5, 0}, {0, 0}, {105, 50, 200, 200}},
  };
  GameObject& parent = Widget("Parent", {100, 50, 400, 200});
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& child = scene().CreateObject(c.name, &parent);
    RectTransform& rect = child.AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(rect.CanvasRect(), c.expected);
    EXPECT_EQ(rect.rect().size(), c.expected.size());
    // The local rectangle has its origin at the pivot, so its lower-left corner is minus pivot
    // times size: (-20, -10) for 40 x 20 pivoting on its middle.
    EXPECT_EQ(rect.rect().min(),
              (Vec2{-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height}));
  }
}

struct ScreenCase {
  int width, height;
  // Pixels per canvas unit. canvasSize is the screen size divided by it, in canvas units.
  float scale;
  Vec2 canvasSize;
};

// With the height as the measure, the scale is the screen height over 1080. At 1280 x 1024 that is
// about 0.948, which leaves a canvas 1350 units wide and still 1080 high.
TEST_F(Layout, TheCanvasKeepsTheReferenceHeightOnAnyScreen) {
  const std::vector<ScreenCase> cases = {
      {1920, 1080, 1.0f, {1920, 1080}},
      {3840, 2160, 2.0f, {1920, 1080}},
      {960, 540, 0.5f, {1920, 1080}},
      // A wider phone: the same height, more room at the sides.
      {2400, 1080, 1.0f, {2400, 1080}},
      {1280, 1024, 1024.0f / 1080.0f, {1280 * 1080.0f / 1024.0f, 1080}},
  };
  Canvas& canvas = *canvas_->GetComponent<Canvas>();
  // A button anchored to the upper-right corner stays there on every screen.
  GameObject& corner = Widget("Corner", {0, 0, 100, 50});
  RectTransform& rect = *corner.GetComponent<RectTransform>();
  // Anchors and pivot both at (1, 1) with no offset pin the widget's own upper-right corner to
  // that of the canvas, so its maximum must equal the screen size in pixels at any scale.
  rect.SetAnchors(Vec2::One(), Vec2::One());
  rect.SetPivot(Vec2::One());
  rect.SetAnchoredPosition(Vec2::Zero());
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    Screen::SetResolution(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
    EXPECT_EQ(canvas.rect().size(), c.canvasSize);
    const Rect onScreen = rect.ScreenRect();
    EXPECT_NEAR(onScreen.xMax(), static_cast<float>(c.width), 1e-3f);
    EXPECT_NEAR(onScreen.yMax(), static_cast<float>(c.height), 1e-3f);
    EXPECT_NEAR(onScreen.width, 100.0f * c.scale, 1e-3f);
  }
}

TEST_F(Layout, AFittedCanvasKeepsTheWholeReferenceOnScreenAtEveryShape) {
  const std::vector<ScreenCase> cases = {
      {1920, 1080, 1.0f, {1920, 1080}},
      {1440, 1080, 0.75f, {1920, 1440}},  // 4:3: by the width
      {2560, 1080, 1.0f, {2560, 1080}},   // 21:9: by the height
      {960, 720, 0.5f, {1920, 1440}},
      {1280, 1024, 1280.0f / 1920.0f, {1920, 1024 * 1.5f}}  // 5:4
  };
  Canvas& canvas = *canvas_->GetComponent<Canvas>();
  // The scale is now the smaller of the width and height ratios. 1440 x 1080 gives min(0.75, 1) =
  // 0.75 and a canvas of 1920 x 1440. Scaling by the height alone would leave 720 units on each
  // side of the centre there, and a widget placed at -870 would be cut off.
  canvas.SetFitWithin(true);
  // The reference's left edge, 820 units left of the centre, stays on screen.
  GameObject& left = Widget("Left", {0, 0, 100, 50});
  RectTransform& rect = *left.GetComponent<RectTransform>();
  rect.SetAnchors(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f});
  rect.SetAnchoredPosition(Vec2{-870.0f, 0.0f});
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas.rect().width, c.canvasSize.x, 0.1f);
    EXPECT_NEAR(canvas.rect().height, c.canvasSize.y, 0.1f);
    EXPECT_GE(rect.ScreenRect().xMin(), 0.0f);
  }
}

TEST_F(Layout, MatchingTheWidthScalesByTheWidthInstead) {
  Canvas& canvas = *canvas_->GetComponent<Canvas>();
  // The setting runs from 0, the width ratio, to 1, the height ratio, and values between blend
  // them geometrically. Here the ratios are 1.25 and 1, so 0.5 gives the square root of 1.25,
  // about 1.118, and not the average 1.125.
  canvas.SetMatchWidthOrHeight(0.0f);
  Screen::SetResolution(2400, 1080);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2400.0f / 1920.0f);
  canvas.SetMatchWidthOrHeight(0.5f);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), std::sqrt(2400.0f / 1920.0f));
  // A zero side is refused before anything is stored, so the reference read back below is still
  // 1920 x 1080.
  EXPECT_THROW(canvas.SetReferenceResolution({0, 1080}), std::invalid_argument);
  canvas.SetMatchWidthOrHeight(1.0f);
  EXPECT_EQ(canvas.referenceResolution(), (Vec2{1920, 1080}));
}

TEST_F(Layout, ScreenPointsBecomeLocalPointsFromThePivot) {
  Screen::SetResolution(3840, 2160);  // two pixels a canvas unit
  GameObject& area = Widget("Area", {200, 100, 300, 150});
  const RectTransform& rect = *area.GetComponent<RectTransform>();
  Vec2 local;
  // Pivot at the lower-left corner: local x runs 0..width across the area.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {400, 200}, local));
  // The screen point (400, 200) is halved to (200, 100) in canvas units, and the pivot at (200,
  // 100) is then subtracted.
  EXPECT_EQ(local, (Vec2{0, 0}));
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {1000, 500}, local));
  EXPECT_EQ(local, (Vec2{300, 150}));
  // Outside the area the point is still converted (trackers clamp it themselves).
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {0, 0}, local));
  EXPECT_EQ(local, (Vec2{-200, -100}));

  // The same area pivoting on its middle: the pivot moves, the rectangle stays.
  area.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  // Moving the pivot by half the size, (150, 75), needs the same shift in position to hold the
  // rectangle still. The upper-right corner at (500, 250) then lies (150, 75) from the pivot
  // instead of (300, 150).
  area.GetComponent<RectTransform>()->SetAnchoredPosition({350, 175});
  ASSERT_EQ(rect.CanvasRect(), (Rect{200, 100, 300, 150}));
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {1000, 500}, local));
  EXPECT_EQ(local, (Vec2{150, 75}));

  GameObject& loose = scene().CreateObject("OffCanvas");
  const RectTransform& offCanvas = loose.AddComponent<RectTransform>();
  // A recognisable value shows that a failed conversion leaves the output untouched. It fails here
  // because the rectangle has no canvas above it.
  local = {7, 7};
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(offCanvas, {1, 1}, local));
  EXPECT_EQ(local, (Vec2{7, 7}));
}

TEST_F(Layout, LocalPositionIsThePivotRelativeToTheParentsPivot) {
  GameObject& parent = Widget("Parent", {100, 100, 400, 200});
  GameObject& handle = Widget("Handle", {0, 0, 20, 20}, &parent);
  RectTransform& rect = *handle.GetComponent<RectTransform>();
  parent.GetComponent<RectTransform>()->SetPivot(Vec2::Zero());
  rect.SetLocalPosition({150, 60, 0});
  // The parent's pivot sits on its lower-left corner at (100, 100), so a local (150, 60) lands at
  // (250, 160). The handle's own pivot is at its lower left as well, which is why its minimum is
  // that same point.
  EXPECT_EQ(rect.CanvasRect().min(), (Vec2{250, 160}));
  EXPECT_FLOAT_EQ(rect.localPosition().x, 150.0f);
  EXPECT_FLOAT_EQ(rect.localPosition().y, 60.0f);
}

TEST_F(Layout, TheDrawListFollowsTheHierarchyAndSkipsWhatIsHidden) {
  GameObject& back = Panel("Back", {0, 0, 400, 400});
  back.GetComponent<Image>()->SetColor(Color::Blue());
  GameObject& label = Widget("Label", {10, 10, 200, 40}, &back);
  Text& text = label.AddComponent<Text>();
  text.SetText("Cash 120");
  text.SetFontSize(30);
  text.SetAlignment(TextAnchor::MiddleCenter);
  GameObject& hidden = Panel("Hidden", {0, 0, 50, 50});
  hidden.SetActive(false);
  GameObject& disabled = Panel("Disabled", {0, 0, 50, 50});
  disabled.GetComponent<Image>()->SetEnabled(false);
  GameObject& front = Panel("Front", {300, 300, 100, 100});
  // A second canvas sorted below the first draws first whatever its place in the hierarchy.
  GameObject& underlay = scene().CreateObject("Underlay");
  underlay.AddComponent<Canvas>().SetSortingOrder(-1);
  Panel("Shade", {0, 0, 10, 10}, &underlay);

  // Doubles the reference size, so the rectangles and the font size in the draw list come out at
  // twice the canvas values.
  Screen::SetResolution(3840, 2160);
  const std::vector<UiDrawItem> items = UiLayout::CollectDrawList(scene());
  std::vector<std::string> order;
  for (const UiDrawItem& item : items) order.push_back(item.source->Name());
  // The list is in painting order, back to front: canvases by sorting order, then a parent before
  // its children, then later siblings. Hidden is an inactive object and Disabled a switched-off
  // image; either is enough to be left out.
  EXPECT_EQ(order, (std::vector<std::string>{"Shade", "Back", "Label", "Front"}));

  EXPECT_EQ(items[1].color, Color::Blue());
  EXPECT_EQ(items[1].rect, (Rect{0, 0, 800, 800}));
  EXPECT_EQ(items[2].kind, UiDrawKind::Text);
  EXPECT_EQ(items[2].text, "Cash 120");
  EXPECT_FLOAT_EQ(items[2].fontSize, 60.0f) << "font sizes scale with the canvas";
  EXPECT_EQ(items[2].alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(items[3].rect, (Rect{600, 600, 200, 200}));
  (void)front;
}

TEST_F(Layout, HitTestingPicksTheTopMostTargetAndLooksThroughTheRest) {
  GameObject& back = Panel("Back", {0, 0, 400, 400});
  GameObject& front = Panel("Front", {100, 100, 100, 100});
  GameObject& glass = Panel("Glass", {0, 0, 150, 150});
  glass.GetComponent<Image>()->SetRaycastTarget(false);
  GameObject& invisible = Panel("Invisible", {300, 300, 50, 50});
  invisible.GetComponent<Image>()->SetColor(Color::Clear());

  EXPECT_EQ(UiLayout::Raycast(scene(), {150, 150}), &front) << "glass lets the pointer through";
  // Glass covers this point and comes later than Back, so Back is found only because Glass is no
  // raycast target.
  EXPECT_EQ(UiLayout::Raycast(scene(), {50, 50}), &back);
  EXPECT_EQ(UiLayout::Raycast(scene(), {320, 320}), &invisible) << "a clear image still catches";
  EXPECT_EQ(UiLayout::Raycast(scene(), {500, 500}), nullptr);
  // Front spans x from 100 up to but not including 200, so two adjoining widgets never both claim
  // a point on their shared edge.
  EXPECT_EQ(UiLayout::Raycast(scene(), {200, 150}), &back) << "right edges belong outside";
  front.SetActive(false);
  EXPECT_EQ(UiLayout::Raycast(scene(), {150, 150}), &back);
  // Switching off the canvas component alone takes everything under it out of hit testing, though
  // Back is still active.
  canvas_->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(UiLayout::Raycast(scene(), {50, 50}), nullptr);
}

}  // namespace
}  // namespace engine::testing
