/*
 * Presses the garage's paint and tuning controls as a player would and checks what lands on the
 * cars' materials and in the stored preferences. Each test starts on car 0 with the customisation
 * menu open, because the fixture's set-up presses its way there. A test that needs another car
 * leaves through the Done buttons, stores 1 under that car's key, presses the car and opens
 * Customize again. The paint tests then read the live material, while the tuning test compares the
 * saved preference with the garage's own last value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Prefs.h"
#include "engine/math/Color.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/colorpicker/ColorPicker.h"
#include "game/colorpicker/ColorPickerDemo.h"
#include "tests/game/garage/GarageFixture.h"

namespace game::testing {
namespace {

using engine::Color;

// The garage's paint and tuning panels as the player opens them from the customisation menu.
class GarageTuning : public GarageFixture {
 protected:
  // This override replaces the base SetUp, so the base one is called by hand, before the garage
  // opens.
  void SetUp() override {
    GarageFixture::SetUp();
    OpenGarage();
    PressIn("Cars/Car0");
    PressIn("Customize");
  }
  void OpenPaint() { PressIn("Customization/Tune/Paint"); }
  // Gives the live material, so a read after a press sees the new colour. The car index is not
  // checked.
  engine::Material& Paint(int car) { return *garage_->BodyColor[car]; }
  ColorPicker& picker() {
    return *Object(std::string(kPanel) + "PaintShop/ColorPicker").GetComponent<ColorPicker>();
  }
  engine::Slider& SliderIn(const std::string& path) {
    return *Object(kPanel + path).GetComponent<engine::Slider>();
  }
  // Empties the field without a notification, so the picker is not told of an empty colour, then
  // presses it to type there. The leading # is optional: the tests type both "#00FF00" and
  // "3366CC".
  void TypeHex(const std::string& hex) {
    const std::string field = std::string(kPanel) + "PaintShop/ColorPicker/Hex/Field";
    Object(field).GetComponent<engine::InputField>()->SetTextWithoutNotify("");
    Press(field);
    driver_.Type(hex);
    driver_.Submit();
  }
};

TEST_F(GarageTuning, PaintButtonsTakeTheTextureOffAndZeroIsTheGrey) {
  OpenPaint();
  const Color before = Paint(0).color();
  const struct {
    int button;
    Color after;
  } cases[] = {{1, before}, {0, Color::FromBytes(205, 205, 205)}};
  // Button 1 runs first because it must leave the colour as it was; after button 0 the paint is
  // grey and no longer equals before. A new texture each round shows that this very call took it
  // off.
  for (const auto& c : cases) {
    Paint(0).SetMainTexture(std::make_shared<engine::Texture>(2, 2));
    garage_->ChangeColor(c.button);
    EXPECT_TRUE(Paint(0).mainTexture().IsEmpty()) << c.button;
    EXPECT_EQ(Paint(0).color(), c.after) << c.button;
  }
  // The shipped grey button is paint 0, on the current car only.
  engine::Prefs::SetInt("car2", 1);
  PressIn("PaintShop/Box/Done");
  PressIn("Customization/Box/Done");
  PressIn("Cars/Car2");
  const Color other = Paint(0).color();
  // Blue first, so the grey found on car 2 can only come from the press.
  Paint(2).SetColor(Color::Blue());
  PressIn("Customize");
  OpenPaint();
  PressIn("PaintShop/Box/Grey");
  EXPECT_EQ(Paint(2).color(), Color::FromBytes(205, 205, 205));
  EXPECT_EQ(Paint(0).color(), other);
}

TEST_F(GarageTuning, ThePickerPaintsLiveAndCancelPutsTheKeptColourBack) {
  const Color shipped = Paint(0).color();
  OpenPaint();
  PressIn("PaintShop/Box/Custom");
  EXPECT_TRUE(ShownIn("PaintShop/ColorPicker"));
  EXPECT_EQ(Paint(0).color(), shipped) << "opening at the car's own paint changes nothing";

  TypeHex("#00FF00");
  EXPECT_EQ(Paint(0).color(), Color::Green()) << "the car shows every change at once";
  PressIn("PaintShop/ColorPicker/Cancel");
  EXPECT_EQ(Paint(0).color(), shipped);
  EXPECT_FALSE(ShownIn("PaintShop/ColorPicker"));

  // Apply keeps a colour; a later Cancel goes back to it, not to the shipped one.
  PressIn("PaintShop/Box/Custom");
  TypeHex("3366CC");
  PressIn("PaintShop/ColorPicker/Apply");
  // The same three bytes as the typed 3366CC.
  const Color kept = Color::FromBytes(0x33, 0x66, 0xCC);
  EXPECT_EQ(Paint(0).color(), kept);
  PressIn("PaintShop/Box/Custom");
  TypeHex("FFFF00");
  PressIn("PaintShop/ColorPicker/Cancel");
  EXPECT_EQ(Paint(0).color(), kept);

  // Opening at white (no colour given) paints the car white at once; Cancel brings the kept
  // colour back.
  picker().Open();
  EXPECT_EQ(Paint(0).color(), Color::White());
  PressIn("PaintShop/ColorPicker/Cancel");
  EXPECT_EQ(Paint(0).color(), kept);
}

TEST_F(GarageTuning, CancelAfterSwitchingCarsPaintsTheNewCarWithTheColourKeptOnTheOld) {
  OpenPaint();
  PressIn("PaintShop/Box/Custom");
  TypeHex("C1121F");
  PressIn("PaintShop/ColorPicker/Apply");
  PressIn("PaintShop/Box/Done");
  PressIn("Customization/Box/Done");
  engine::Prefs::SetInt("car1", 1);
  PressIn("Cars/Car1");
  // Read before the preview, to show that Blue really changes this car.
  const Color car1 = Paint(1).color();
  PressIn("Customize");
  OpenPaint();
  // A ready colour previews on the new car through the picker.
  PressIn("PaintShop/Box/Blue");
  EXPECT_NE(Paint(1).color(), car1);
  PressIn("PaintShop/ColorPicker/Cancel");
  EXPECT_EQ(Paint(1).color(), Color::FromBytes(0xC1, 0x12, 0x1F))
      << "the kept colour is one for all cars";
  EXPECT_EQ(Paint(0).color(), Color::FromBytes(0xC1, 0x12, 0x1F));
}

TEST_F(GarageTuning, FinishSlidersSetTheCurrentCarsPaint) {
  PressIn("Customization/Box/Done");
  engine::Prefs::SetInt("car3", 1);
  PressIn("Cars/Car3");
  PressIn("Customize");
  OpenPaint();
  // Car 0's value is read before the sliders move, to show that they leave the other car alone.
  const float otherMetal = Paint(0).GetFloat("_Metallic");
  SliderIn("PaintShop/Box/Metallic").SetValue(0.95f);
  SliderIn("PaintShop/Box/Smoothness").SetValue(0.15f);
  EXPECT_FLOAT_EQ(Paint(3).GetFloat("_Metallic"), 0.95f);
  EXPECT_FLOAT_EQ(Paint(3).GetFloat("_Glossiness"), 0.15f);
  EXPECT_FLOAT_EQ(Paint(0).GetFloat("_Metallic"), otherMetal);
}

TEST_F(GarageTuning, SuspensionSlidersSaveEveryChangeInTheirOwnUnits) {
  PressIn("Customization/Tune/Tuning");
  EXPECT_TRUE(ShownIn("TuningShop"));
  const struct {
    const char* slider;
    const char* key;
    const float* last;
    float set;
    float saved;
  } cases[] = {
      {"FrontSuspension", "FS", &Garage::fsValue, 0.3f, 0.3f},
      {"RearSuspension", "RS", &Garage::rsValue, 0.9f, 0.45f},  // the slider holds its top
      {"FrontCamber", "FC", &Garage::fcValue, -2.5f, -2.5f},
      {"RearCamber", "RC", &Garage::rcValue, -30.0f, -8.0f},
  };
  // Values beyond a slider's range are stored at its end: 0.9 becomes 0.45 for RS and -30 becomes
  // -8 for RC. The table holds pointers to the garage's static values, so each is read after its
  // slider has moved.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider);
    SliderIn(std::string("TuningShop/Box/") + c.slider).SetValue(c.set);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(c.key), c.saved);
    EXPECT_FLOAT_EQ(*c.last, c.saved);
  }
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("FS"), 0.3f) << "each slider keeps its own key";
}

}  // namespace
}  // namespace game::testing
