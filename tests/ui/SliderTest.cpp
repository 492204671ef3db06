/*
 * Checks a slider from both sides: values set by code, with clamping, rounding and change events,
 * and values set by pressing and dragging. The fixture lays out a horizontal slider with a fill
 * and a handle and collects the reported values in changes_, so a test can tell a real change from
 * a repeated one. Along the track, the value follows from (x - 100) / 500 times the range. The
 * last test uses a slider without parts, which supplies its own drawing.
 */
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

// A 500-unit slider from x = 100 to 600, with a fill and a handle child.
class SliderUse : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    object_ = &Panel("Slider", {100, 100, 500, 40});
    slider_ = &object_->AddComponent<Slider>();
    // Both parts start without a size, since the slider places them from its value. What is set
    // below is what it leaves to the handle: a width of 20 and a pivot on its middle.
    GameObject& fill = Panel("Fill", {0, 0, 0, 0}, object_);
    GameObject& handle = Panel("Handle", {0, 0, 0, 0}, object_);
    handle.GetComponent<RectTransform>()->SetSizeDelta({20, 0});
    handle.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    slider_->SetFillRect(fill.GetComponent<RectTransform>());
    slider_->SetHandleRect(handle.GetComponent<RectTransform>());
    slider_->onValueChanged.AddListener([this](float v) { changes_.push_back(v); });
  }

  GameObject* object_ = nullptr;
  Slider* slider_ = nullptr;
  std::vector<float> changes_;
};

TEST_F(SliderUse, TheValueStaysInRangeAndNotifiesOnlyWhenItChanges) {
  slider_->SetMaxValue(5.0f);
  struct Step {
    float set;
    float value;
  };
  // Setting the same value, or one that clamps to the current value, raises nothing.
  const std::vector<Step> steps = {{2.0f, 2.0f}, {2.0f, 2.0f},  {9.0f, 5.0f},
                                   {7.0f, 5.0f}, {-1.0f, 0.0f}, {-3.0f, 0.0f}};
  for (const Step& step : steps) {
    slider_->SetValue(step.set);
    EXPECT_FLOAT_EQ(slider_->value(), step.value);
  }
  // Six calls but three changes: the second 2 is a repeat, 7 clamps to the 5 already held, and -3
  // to the 0 already held.
  EXPECT_EQ(changes_, (std::vector<float>{2.0f, 5.0f, 0.0f}));
}

TEST_F(SliderUse, WholeNumbersRoundBeforeTheChangeIsJudged) {
  slider_->SetMaxValue(10.0f);
  slider_->SetWholeNumbers(true);
  slider_->SetValue(2.4f);
  slider_->SetValue(2.2f);
  slider_->SetValue(2.6f);
  // 2.4 rounds to 2 and is reported. 2.2 rounds to the same 2 and is not, although the raw number
  // differs; 2.6 gives 3.
  EXPECT_EQ(changes_, (std::vector<float>{2.0f, 3.0f}));
}

TEST_F(SliderUse, QuietSettingAndRangeChanges) {
  slider_->SetMaxValue(10.0f);
  slider_->SetValueWithoutNotify(8.0f);
  EXPECT_FLOAT_EQ(slider_->value(), 8.0f);
  EXPECT_TRUE(changes_.empty());
  slider_->SetMaxValue(6.0f);  // the value has to move with the range
  EXPECT_FLOAT_EQ(slider_->value(), 6.0f);
  slider_->SetMinValue(1.0f);  // and here it does not
  // Only the new maximum forced a change, from 8 to 6; the quiet 8 never appears. With a range of
  // 1 to 6 the value sits at its end, so the normalized value is (6 - 1) / (6 - 1) = 1.
  EXPECT_EQ(changes_, (std::vector<float>{6.0f}));
  EXPECT_FLOAT_EQ(slider_->normalizedValue(), 1.0f);
}

TEST_F(SliderUse, PressingAndDraggingSetTheValueUnderThePointer) {
  slider_->SetMaxValue(10.0f);
  slider_->SetWholeNumbers(true);
  // 350 is 250 units along a track of 500, which makes 5 of 10. The move to 355 gives 5.1, which
  // rounds back to 5 and so adds no change.
  driver_.Press({350, 120});
  EXPECT_FLOAT_EQ(slider_->value(), 5.0f);
  // The drag follows at once: sliders need no drag threshold.
  driver_.MoveTo({355, 120});
  EXPECT_FLOAT_EQ(slider_->value(), 5.0f);
  // y = 300 is well below or above the track, yet the drag goes on: once pressed, the slider keeps
  // the pointer until it is released.
  driver_.MoveTo({400, 300});
  EXPECT_FLOAT_EQ(slider_->value(), 6.0f) << "only the position along the slider counts";
  driver_.MoveTo({900, 120});
  EXPECT_FLOAT_EQ(slider_->value(), 10.0f) << "beyond the end is the end";
  driver_.Release({900, 120});
  EXPECT_EQ(changes_, (std::vector<float>{5.0f, 6.0f, 10.0f}));
}

TEST_F(SliderUse, HoldingStillRaisesNothingMore) {
  driver_.Press({200, 120});
  const size_t afterPress = changes_.size();
  EXPECT_EQ(afterPress, 1u);
  // The value is set again from the same point each time, and an equal result must stay silent.
  for (int i = 0; i < 5; ++i) driver_.MoveTo({200, 120});
  EXPECT_EQ(changes_.size(), afterPress);
}

TEST_F(SliderUse, AFillAndHandleShowTheValue) {
  slider_->SetValue(0.25f);
  const RectTransform& fill = *slider_->fillRect();
  const RectTransform& handle = *slider_->handleRect();
  // A quarter of 500 is 125, so the fill ends at x = 225. The handle is centred there, from 215 to
  // 235, and its zero height delta gives it the track's full height of 40.
  EXPECT_EQ(fill.CanvasRect(), (Rect{100, 100, 125, 40}));
  EXPECT_EQ(handle.CanvasRect(), (Rect{215, 100, 20, 40}));
  slider_->SetDirection(Slider::Direction::RightToLeft);
  // Mirrored, the fill grows from the right end: 600 - 125 = 475.
  EXPECT_EQ(fill.CanvasRect(), (Rect{475, 100, 125, 40}));
}

TEST_F(SliderUse, GrabbingTheHandleKeepsItUnderTheFinger) {
  slider_->SetValue(0.5f);  // handle centred at x = 350
  // The handle covers 340 to 360, so this press lands on it, 5 units right of its centre. That
  // offset is kept for the whole drag, so 405 puts the centre at 400, which is (400 - 100) / 500 =
  // 0.6.
  driver_.Press({355, 120}, 0);
  EXPECT_FLOAT_EQ(slider_->value(), 0.5f) << "no jump to the press point";
  driver_.MoveTo({405, 120}, 0);
  EXPECT_FLOAT_EQ(slider_->value(), 0.6f);
  driver_.Release({405, 120}, 0);
}

TEST_F(SliderUse, ANonInteractableSliderIgnoresThePointer) {
  slider_->SetInteractable(false);
  // Neither the press nor the moves may set a value, so it stays at its initial 0 and no change is
  // reported.
  driver_.Drag({150, 120}, {500, 120});
  EXPECT_FLOAT_EQ(slider_->value(), 0.0f);
  EXPECT_TRUE(changes_.empty());
}

TEST_F(SliderUse, ASliderWithoutPartsDrawsAndCatchesOnItsOwn) {
  GameObject& bare = Widget("Bare", {100, 300, 200, 20});
  Slider& plain = bare.AddComponent<Slider>();
  plain.SetValue(0.5f);
  std::vector<UiDrawItem> items;
  for (const UiDrawItem& item : UiLayout::CollectDrawList(scene())) {
    // The fixture's own slider is in the same scene and draws as well, so the list is narrowed to
    // the items of this object.
    if (item.source == &bare) items.push_back(item);
  }
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, UiDrawKind::SliderBackground);
  EXPECT_EQ(items[1].kind, UiDrawKind::SliderFill);
  EXPECT_EQ(items[1].rect, (Rect{100, 300, 100, 20}));
  // The knob at the value: a light face inside a dark rim, so it shows on a light panel too.
  const UiDrawItem& rim = items[2];
  const UiDrawItem& face = items[3];
  EXPECT_EQ(rim.kind, UiDrawKind::SliderHandle);
  EXPECT_EQ(face.kind, UiDrawKind::SliderHandle);
  EXPECT_EQ(rim.rect.center(), (Vec2{200, 310}));
  EXPECT_EQ(face.rect.center(), (Vec2{200, 310}));
  // Encloses is asked both ways because equal rectangles could satisfy a single test; the rim must
  // be truly larger. It also comes before the face in the list, so the face is painted over it.
  EXPECT_TRUE(rim.rect.Encloses(face.rect) && !face.rect.Encloses(rim.rect));
  EXPECT_GT(rim.rect.height, 20.0f) << "stands out of the track";
  EXPECT_GT(face.color.r - rim.color.r, 0.5f);
  // 250 is 150 units along a track of 200, hence 0.75: the slider takes the pointer with no image
  // or child to catch it.
  driver_.Click({250, 310});
  EXPECT_FLOAT_EQ(plain.value(), 0.75f);

  // One nobody may move is a gauge: full, it is filled to its end and shows no handle.
  plain.SetInteractable(false);
  plain.SetValue(1.0f);
  items.clear();
  for (const UiDrawItem& item : UiLayout::CollectDrawList(scene())) {
    if (item.source == &bare) items.push_back(item);
  }
  // Background and fill remain, while both knob items are gone. Being non-interactable stops the
  // pointer but not SetValue, so the fill reaches the full 200.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].kind, UiDrawKind::SliderFill);
  EXPECT_EQ(items[1].rect, (Rect{100, 300, 200, 20}));
}

}  // namespace
}  // namespace engine::testing
