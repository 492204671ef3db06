/*
 * Drives the colour picker as a player would, with drags, clicks, typed text and screen picks, and
 * checks that its views agree: the saturation and brightness square, the hue slider, the number
 * and hex fields and the swatch. Tests open the picker at a known colour through OpenAt, which
 * also empties `changed_`, then act mostly through `driver_` and compare the recorded colours with
 * what the views show. Quarters paints the four-colour picture that the screen pick reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/HexColor.h"
#include "engine/math/Hsv.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/colorpicker/HsbPicker.h"
#include "game/colorpicker/RectPicker.h"
#include "tests/game/colorpicker/PickerFixture.h"

namespace game::testing {

namespace {

using engine::Color;
using engine::Vec2;

class Picker : public PickerFixture {
 protected:
  HsbPicker& hsb() { return *Object("Square").GetComponent<HsbPicker>(); }
  RectPicker& square() { return *Object("Square").GetComponent<RectPicker>(); }
  engine::Slider& hue() { return *Object("Hue").GetComponent<engine::Slider>(); }
  // Shows the pure colour of the hue, whatever the saturation and brightness: after a typed 808080
  // it is full red.
  Color SquareTint() { return Object("Square").GetComponent<engine::Image>()->color(); }
  Color Swatch() { return Object("Swatch").GetComponent<engine::Image>()->color(); }
};

TEST_F(Picker, OpenReportsWhiteBeforeTheViewsShowIt) {
  OpenAt(Color{0.2f, 0.4f, 0.6f, 1.0f});
  std::string hexWhenTold;
  // Reads the field from inside the listener, to catch what it holds at the moment of the report.
  // 336699FF is still the opening colour: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
  picker_->OnChanged.AddListener([&](Color) { hexWhenTold = FieldText("Hex"); });
  picker_->Open();
  ASSERT_EQ(changed_.size(), 1u);
  EXPECT_EQ(changed_[0], Color::White());
  EXPECT_EQ(hexWhenTold, "336699FF") << "listeners hear of the change before the views show it";
  EXPECT_EQ(FieldText("Red"), "255");
  EXPECT_EQ(FieldText("Green"), "255");
  EXPECT_EQ(FieldText("Blue"), "255");
  EXPECT_EQ(FieldText("Hex"), "FFFFFFFF");
  EXPECT_FLOAT_EQ(hsb().Saturation(), 0.0f);
  EXPECT_FLOAT_EQ(hsb().Brightness(), 1.0f);
  EXPECT_EQ(Swatch(), Color::White());
  EXPECT_TRUE(Object("").activeSelf());
}

TEST_F(Picker, DraggingPastTheSquaresEdgeHoldsTheHandleOnIt) {
  OpenAt(Color{0.0f, 0.0f, 1.0f, 1.0f});  // blue: hue 2/3
  const engine::Rect at = ScreenRect("Square");
  const struct {
    Vec2 to;
    float saturation, brightness;
  } cases[] = {
      {{at.xMax() + 200, at.yMax() + 200}, 1.0f, 1.0f},
      {{at.xMin() - 200, at.yMin() - 200}, 0.0f, 0.0f},
      {{at.xMax() + 200, at.yMin() - 80}, 1.0f, 0.0f},
      {{at.center().x, at.yMax() + 300}, 0.5f, 1.0f},
  };
  // Outside the square each axis is clamped on its own. The third drag ends right of and below it,
  // giving saturation 1 and brightness 0; the fourth stays at the middle in x, so only the
  // brightness is held at its limit.
  for (const auto& c : cases) {
    changed_.clear();
    driver_.Drag(at.center(), c.to, 5);
    EXPECT_NEAR(hsb().Saturation(), c.saturation, 1e-4f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(hsb().Brightness(), c.brightness, 1e-4f);
    // The handle's position is measured from the square's lower left corner, so saturation 0.5
    // puts it at half the width.
    const Vec2 handle = square().Value();
    EXPECT_NEAR(handle.x, c.saturation * at.width, 1e-2f);
    EXPECT_NEAR(handle.y, c.brightness * at.height, 1e-2f);
    ASSERT_FALSE(changed_.empty());
    // The second and third drags end on black, from which no hue can be worked out, yet the fourth
    // still expects blue's 2/3. Dragging in the square must therefore leave the hue alone.
    EXPECT_EQ(changed_.back(), engine::HSVToRGB(2.0f / 3.0f, c.saturation, c.brightness));
    EXPECT_EQ(FieldText("Hex"), engine::HexRGBA(changed_.back()));
  }
}

TEST_F(Picker, HueAtTheFarRightIsRedLikeHueZero) {
  OpenAt(Color{0.0f, 1.0f, 0.0f, 1.0f});
  const engine::Rect at = ScreenRect("Hue");
  driver_.Drag(at.center(), {at.xMax() + 150, at.center().y}, 4);
  // The slider rests at 1 and does not wrap to 0, yet the colour made from it must equal red
  // exactly.
  EXPECT_FLOAT_EQ(hsb().Hue(), 1.0f);
  EXPECT_EQ(picker_->CurrentColor(), Color::Red());
  EXPECT_EQ(SquareTint(), Color::Red());
  EXPECT_EQ(FieldText("Hex"), "FF0000FF");
}

TEST_F(Picker, AGreyOrBlackTypedMovesTheHueToZero) {
  const struct {
    const char* field;
    const char* typed;
  } cases[] = {{"Hex", "808080"}, {"Hex", "#000"}, {"Blue", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    // Blue first, so the hue has somewhere to move from; typing blue 0 over it leaves black.
    OpenAt(Color{0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_NEAR(hsb().Hue(), 2.0f / 3.0f, 1e-5f);
    Edit(c.field, c.typed);
    // Equal channels give no hue, so it falls to 0. Unlike a drag in the square, a typed colour
    // sets the hue anew.
    EXPECT_FLOAT_EQ(hsb().Hue(), 0.0f);
    EXPECT_EQ(SquareTint(), Color::Red());
    EXPECT_EQ(changed_.size(), 1u) << "a player's edit raises one change";
  }
}

TEST_F(Picker, ATapOnTheSquareReportsOnePosition) {
  OpenAt(Color::White());
  const engine::Rect at = ScreenRect("Square");
  // Pointer y grows upward, so three quarters of the way up from yMin is brightness 0.75.
  driver_.Click({at.xMin() + at.width * 0.25f, at.yMin() + at.height * 0.75f});
  ASSERT_EQ(changed_.size(), 1u);
  EXPECT_NEAR(hsb().Saturation(), 0.25f, 1e-3f);
  EXPECT_NEAR(hsb().Brightness(), 0.75f, 1e-3f);
}

TEST_F(Picker, HoldingStillRepeatsOnTheSquareButNotOnTheSlider) {
  const struct {
    const char* area;
    size_t changesAfterSixFrames;
  } cases[] = {{"Square", 6}, {"Hue", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    OpenAt(Color{0.0f, 0.0f, 1.0f, 1.0f});
    const Vec2 point = ScreenRect(c.area).center();
    // The press counts as the first frame, and the loop adds five. The square reports on all six;
    // the slider reports only the move from blue's 2/3 to the middle, which the press makes.
    driver_.Press(point);
    for (int frame = 1; frame < 6; ++frame) driver_.Frame();
    EXPECT_EQ(changed_.size(), c.changesAfterSixFrames);
    driver_.Release(point);
    // Counted after the release, so a report made during the release itself is not taken for
    // tracking that went on.
    const size_t held = changed_.size();
    driver_.Frame();
    driver_.Frame();
    EXPECT_EQ(changed_.size(), held) << "the release ends the tracking";
  }
}

TEST_F(Picker, ApplyReportsTheColourAndCancelKeepsIt) {
  OpenAt(Color::White());
  Edit("Hex", "3366CC");
  const Color blue = Color::FromBytes(0x33, 0x66, 0xCC);
  picker_->UI_Button_Cancel();
  EXPECT_EQ(cancels_, 1);
  EXPECT_TRUE(submitted_.empty());
  EXPECT_FALSE(Object("").activeSelf());
  EXPECT_EQ(picker_->CurrentColor(), blue) << "taking the colour back is the listener's business";
  EXPECT_EQ(Swatch(), blue);

  OpenAt(blue);
  driver_.ClickObject(Object("Apply"));
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_EQ(submitted_[0], blue);
  // Still the one cancel from the first half; applying must not raise another.
  EXPECT_EQ(cancels_, 1);
  EXPECT_FALSE(Object("").activeSelf());
}

// A screen of four quarters: red lower left, green lower right, blue upper left, white upper
// right (rows run from the top in the snapshot).
std::shared_ptr<engine::Texture> Quarters(int width, int height) {
  auto picture = std::make_shared<engine::Texture>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Row 0 is the top of the picture, so small y is the upper half, the reverse of pointer
      // positions.
      const bool upper = y < height / 2;
      const bool right = x >= width / 2;
      engine::Color32 c{255, 0, 0, 255};
      if (!upper && right) c = {0, 255, 0, 255};
      if (upper && !right) c = {0, 0, 255, 255};
      if (upper && right) c = {255, 255, 255, 255};
      c.a = 40;  // what the screen holds in alpha is no part of the colour
      picture->SetPixel(x, y, c);
    }
  }
  return picture;
}

TEST_F(Picker, AScreenPickTakesTheColourUnderTheFinalPressFromTheSnapshot) {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  engine::ScreenCapture::SetHeadlessImage(Quarters(w, h));
  OpenAt(Color{0.5f, 0.5f, 0.5f, 1.0f});
  driver_.ClickObject(Object("Pick"));
  // Once the frame is drawn, the pick follows the pointer every frame, changed or not.
  driver_.MoveTo({w * 0.75f, h * 0.25f});
  // Drops what the move itself reported, so the two frames below, with the pointer still, account
  // for exactly two changes.
  changed_.clear();
  driver_.Frame();
  driver_.Frame();
  ASSERT_EQ(changed_.size(), 2u);
  // The pointer at 0.75 across and 0.25 up is in the lower right quarter, which is green. The
  // picture's alpha of 40 comes out as FF.
  EXPECT_EQ(changed_[1], Color::Green());
  EXPECT_EQ(FieldText("Hex"), "00FF00FF");
  EXPECT_TRUE(picker_->IsPickingFromScreen());
  // A different picture now is not what the pick sees.
  engine::ScreenCapture::SetHeadlessImage(std::make_shared<engine::Texture>(w, h));
  driver_.MoveTo({w * 0.25f, h * 0.75f});
  // At 0.25 across and 0.75 up the first picture is blue, so the pick still reads that one and not
  // its replacement.
  EXPECT_EQ(picker_->CurrentColor(), Color::Blue());
  // The press that ends the pick chooses the colour under it.
  driver_.Click({w * 0.8f, h * 0.9f});
  // The pointer last rested on blue, so white shows that the press is read at its own position.
  EXPECT_EQ(picker_->CurrentColor(), Color::White());
  EXPECT_FALSE(picker_->IsPickingFromScreen());
  const size_t afterPick = changed_.size();
  driver_.MoveTo({w * 0.1f, h * 0.1f});
  driver_.Frame();
  EXPECT_EQ(changed_.size(), afterPick) << "the pick has ended";
  EXPECT_FLOAT_EQ(hsb().Saturation(), 0.0f);
}

}  // namespace
}  // namespace game::testing
