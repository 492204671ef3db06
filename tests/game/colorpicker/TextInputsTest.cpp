#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "game/colorpicker/InputChannel.h"
#include "game/colorpicker/InputHex.h"
#include "tests/game/colorpicker/PickerFixture.h"

namespace game::testing {
namespace {

using engine::Color;

using TextInputs = PickerFixture;

TEST_F(TextInputs, AChannelShowsItsNearestStepClamped) {
  OpenAt(Color::Black());
  InputChannel& red = *Object("Red").GetComponent<InputChannel>();
  const struct {
    float value;
    const char* shown;
  } cases[] = {
      {0.5f, "128"},  // 127.5 lies halfway and goes to the even step
      {1.2f, "255"}, {-0.3f, "0"}, {0.2f, "51"}, {1.0f, "255"}, {0.0f, "0"},
  };
  for (const auto& c : cases) {
    red.SetValue(c.value);
    EXPECT_EQ(FieldText("Red"), c.shown) << c.value;
  }
  EXPECT_TRUE(changed_.empty()) << "showing a value reports nothing";
}

TEST_F(TextInputs, TypedNumbersReportTheColourAllThreeFieldsShow) {
  const struct {
    const char* typed;
    // The colour reported, or none.
    std::optional<Color> reported;
    const char* shownAfter;
  } cases[] = {
      {"128", Color{128 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f}, "128"},
      // Out of range: reported clamped, shown as typed until the picker sets the fields again.
      {"300", Color{1.0f, 102 / 255.0f, 153 / 255.0f, 1.0f}, "300"},
      {"-5", Color{0.0f, 102 / 255.0f, 153 / 255.0f, 1.0f}, "-5"},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Green 102 and blue 153, with alpha that an edit of the numbers never keeps.
    OpenAt(Color{0.2f, 0.4f, 0.6f, 0.5f});
    Edit("Red", c.typed);
    if (c.reported) {
      ASSERT_EQ(changed_.size(), 1u) << "one edit, one change";
      EXPECT_EQ(changed_[0], *c.reported);
      EXPECT_EQ(picker_->CurrentColor(), *c.reported);
    } else {
      EXPECT_TRUE(changed_.empty());
    }
    EXPECT_EQ(FieldText("Red"), c.shownAfter);
  }
}

TEST_F(TextInputs, NoColourIsToldWhileAnyChannelHoldsNoNumber) {
  OpenAt(Color{0.2f, 0.4f, 0.6f, 1.0f});
  Object("Green/Field").GetComponent<engine::InputField>()->SetTextWithoutNotify("-");
  ASSERT_EQ(FieldText("Green"), "-");
  Edit("Red", "128");
  EXPECT_TRUE(changed_.empty());
  EXPECT_EQ(picker_->CurrentColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(TextInputs, HexTextReportsItsColourOrChangesNothing) {
  const Color before{0.2f, 0.4f, 0.6f, 1.0f};
  const Color red = Color::Red();
  const struct {
    const char* typed;
    std::optional<Color> reported;
    // What the field shows after the edit.
    const char* shownAfter;
  } cases[] = {
      {"FF0000", red, "FF0000"},
      {"F00", red, "F00"},
      {"ff0000", red, "ff0000"},
      {"FF000080", Color{1.0f, 0.0f, 0.0f, 128 / 255.0f}, "FF000080"},
      {"F008", Color{1.0f, 0.0f, 0.0f, 0x88 / 255.0f}, "F008"},
      // The player's own "#" is read as the colour's mark, not as a digit.
      {"#FF0000", red, "#FF0000"},
      {"#F00", red, "#F00"},
      // No colour: nothing reported, and the field shows the colour it had again.
      {"##FF0000", std::nullopt, "336699FF"},
      {"GG0000", std::nullopt, "336699FF"},
      {"FF00000", std::nullopt, "336699FF"},
      {"#", std::nullopt, "336699FF"},
      // An emptied field reports nothing and stays empty.
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenAt(before);
    Edit("Hex", c.typed);
    if (c.reported) {
      ASSERT_EQ(changed_.size(), 1u);
      EXPECT_EQ(changed_[0], *c.reported);
      EXPECT_EQ(picker_->CurrentColor(), *c.reported);
      // The other views follow; the hex field keeps what the player typed.
      EXPECT_EQ(FieldText("Red"), "255");
      EXPECT_EQ(FieldText("Green"), "0");
    } else {
      EXPECT_TRUE(changed_.empty());
      EXPECT_EQ(picker_->CurrentColor(), before) << "the car keeps its paint";
      EXPECT_EQ(FieldText("Red"), "51");
    }
    EXPECT_EQ(FieldText("Hex"), c.shownAfter);
  }
}

TEST_F(TextInputs, HexFieldShowsEightUppercaseDigits) {
  InputHex& hex = *Object("Hex").GetComponent<InputHex>();
  OpenAt(Color::White());
  const struct {
    Color color;
    const char* shown;
  } cases[] = {
      {Color::White(), "FFFFFFFF"},
      {Color{0.5f, 0.0f, 1.5f, -1.0f}, "8000FF00"},
      {Color{0.2f, 0.4f, 0.6f, 0.5f}, "33669980"},
  };
  for (const auto& c : cases) {
    hex.SetValue(c.color);
    EXPECT_EQ(FieldText("Hex"), c.shown);
  }
  EXPECT_TRUE(changed_.empty());
}

}  // namespace
}  // namespace game::testing
