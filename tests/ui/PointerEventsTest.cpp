/*
 * Follows presses, moves and releases from the simulated pointer to the components that handle
 * them, and checks who hears what and in which order. Tracker sits on a parent area and writes a
 * journal of event names beside copies of the event data, so a test can compare the sequence and
 * then look into single events. The area has a child that takes the hits, which makes events
 * bubble up. RawListener covers the second route, the unfiltered event stream that does not depend
 * on what lies under the pointer.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GuiEvent.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// A game component that hears every pointer event on its area and writes them down.
class Tracker : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
 public:
  // Not owned. It must be set before the first event arrives, because Note writes through it
  // unchecked.
  Journal* journal = nullptr;
  // Copies, one for each journal line and in the same order, so seen[i] belongs to the i-th line
  // as long as the journal has not been taken.
  std::vector<PointerEventData> seen;

  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("end", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    journal->push_back(gameObject().Name() + "." + what);
    seen.push_back(e);
  }
};

// Hears the raw event stream, the way an orbiting camera does.
class RawListener : public Behaviour, public IGuiEventHandler {
 public:
  std::vector<GuiEvent> events;
  void OnGuiEvent(const GuiEvent& event) override { events.push_back(event); }
};

class PointerEvents : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    area_ = &Panel("Area", {100, 100, 400, 400});
    tracker_ = &area_->AddComponent<Tracker>();
    tracker_->journal = &journal_;
    // The pointer lands on a child; the events bubble up to the area.
    Panel("Spot", {100, 100, 50, 50}, area_);
  }
  // Hands over the lines since the last call and leaves the journal empty. The tracker's seen list
  // is not cleared, so its indices keep counting from the start of the test.
  Journal Take() { return std::exchange(journal_, {}); }

  GameObject* area_ = nullptr;
  Tracker* tracker_ = nullptr;
  Journal journal_;
};

TEST_F(PointerEvents, APressThatBarelyMovesIsAClick) {
  // The travel is 5 by 4 pixels, about 6.4, which stays below the drag threshold of 10.
  driver_.Drag({220, 220}, {225, 224}, 2);
  EXPECT_EQ(Take(), (Journal{"Area.down", "Area.up", "Area.click"}));
  const PointerEventData& release = tracker_->seen.back();
  EXPECT_EQ(release.pressPosition, (Vec2{220, 220}));
  EXPECT_EQ(release.position, (Vec2{225, 224}));
  // The press belongs to the object that handled it, while the raycast result remains the child
  // that was actually hit.
  EXPECT_EQ(release.pointerPress.TryGet(), area_);
  EXPECT_EQ(release.pointerPressRaycast.TryGet()->Name(), "Spot");
}

TEST_F(PointerEvents, MovingPastTheThresholdDrags) {
  driver_.Drag({220, 220}, {320, 220}, 4);
  // Four moves of 25 pixels give four drag events; the first move raises both begin and drag. At
  // the release the order is up, click, end.
  EXPECT_EQ(Take(), (Journal{"Area.down", "Area.begin", "Area.drag", "Area.drag", "Area.drag",
                             "Area.drag", "Area.up", "Area.click", "Area.end"}))
      << "the press and drag went to the same object, so the release still clicks";
  // The first move (25 pixels) begins the drag; every drag reports its own step.
  EXPECT_EQ(tracker_->seen[1].delta, (Vec2{25, 0}));
  EXPECT_TRUE(tracker_->seen[2].dragging);
}

TEST_F(PointerEvents, ADragHandledAboveAButtonCancelsItsClick) {
  // Lies at 350 to 450 on both axes, inside the area. The button takes the press and click for
  // itself, but a drag passes it and bubbles up to the tracker.
  GameObject& button = Panel("Button", {250, 250, 100, 100}, area_);
  int clicks = 0;
  button.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
  driver_.Drag({400, 400}, {405, 405}, 1);
  EXPECT_EQ(clicks, 1) << "a small wobble is still a click";
  Take();
  // Four moves of 10 pixels: a travel equal to the threshold already begins the drag, hence four
  // drag events. The drag goes to the area and not to the pressed button, so the press is given up
  // and no click follows.
  driver_.Drag({400, 400}, {440, 400}, 4);
  EXPECT_EQ(clicks, 1) << "a drag is not a click";
  EXPECT_EQ(Take(), (Journal{"Area.begin", "Area.drag", "Area.drag", "Area.drag", "Area.drag",
                             "Area.end"}));
  EXPECT_EQ(button.GetComponent<Button>()->currentSelectionState(), SelectionState::Selected)
      << "the press was released when the drag took over";
}

TEST_F(PointerEvents, ADenserScreenNeedsTheSameTravelInInches) {
  Screen::SetDpi(192.0f);  // the threshold doubles to 20 pixels
  // 15 pixels would have been a drag under the threshold of 10 but stay below 20; the 25 of the
  // next drag pass it.
  driver_.Drag({220, 220}, {235, 220}, 1);
  EXPECT_EQ(Take(), (Journal{"Area.down", "Area.up", "Area.click"}));
  driver_.Drag({220, 220}, {245, 220}, 1);
  EXPECT_EQ(Take(),
            (Journal{"Area.down", "Area.begin", "Area.drag", "Area.up", "Area.click", "Area.end"}));
}

TEST_F(PointerEvents, FingersAreTrackedApart) {
  InputSystem& input = InputSystem::Install(engine_);
  input.PointerDown(0, {150, 150});
  input.PointerDown(1, {450, 450});
  driver_.Frame();
  // Finger 1 travels 150 pixels and begins a drag while finger 0 lifts in the same frame. Each is
  // judged against its own press, so finger 0 still clicks without having dragged, and the events
  // come in the order they were fed in.
  input.PointerMove(1, {300, 450});
  input.PointerUp(0, {150, 150});
  driver_.Frame();
  input.PointerUp(1, {300, 450});
  driver_.Frame();
  EXPECT_EQ(Take(), (Journal{"Area.down", "Area.down", "Area.begin", "Area.drag", "Area.up",
                             "Area.click", "Area.up", "Area.click", "Area.end"}));
  EXPECT_EQ(tracker_->seen[2].pointerId, 1);
  EXPECT_EQ(tracker_->seen[4].pointerId, 0);
}

TEST_F(PointerEvents, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
  class Faulty : public Behaviour, public IPointerDownHandler {
   public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("no luck"); }
  };
  // Shares the object with the tracker, so both are due the same press. The exception must not
  // keep the tracker from its down event, nor the pointer from completing the click.
  area_->AddComponent<Faulty>();
  driver_.Click({150, 150});
  EXPECT_TRUE(Log::Saw("no luck", LogLevel::Error));
  EXPECT_EQ(Take(), (Journal{"Area.down", "Area.up", "Area.click"}));
}

TEST_F(PointerEvents, RawEventsArriveInOrderWhateverIsUnderThePointer) {
  RawListener& raw = scene().CreateObject("Camera").AddComponent<RawListener>();
  driver_.MoveTo({10, 10});
  // The drag runs outside the area, so no widget is involved. It starts with a move to its first
  // point, which is the second MouseMove, and then covers (60, -50) in two steps of (30, -25).
  driver_.Drag({700, 700}, {760, 650}, 2);
  std::vector<GuiEvent::Type> types;
  for (const GuiEvent& e : raw.events) types.push_back(e.type);
  using T = GuiEvent::Type;
  EXPECT_EQ(types, (std::vector<T>{T::MouseMove, T::MouseMove, T::MouseDown, T::MouseDrag,
                                   T::MouseDrag, T::MouseUp}));
  EXPECT_EQ(raw.events[4].delta, (Vec2{30, -25}));
  EXPECT_EQ(raw.events.back().mousePosition, (Vec2{760, 650}));

  // A second finger plays no part in the raw stream; the first one plays the mouse.
  raw.events.clear();
  InputSystem& input = InputSystem::Install(engine_);
  // The part of the mouse goes to the finger that touches first, whatever its id: 3 plays it here
  // and 4 is left out. All four calls fall into one frame, and the press and release still arrive
  // as separate events.
  input.PointerDown(3, {50, 50});
  input.PointerDown(4, {60, 60});
  input.PointerUp(4, {60, 60});
  input.PointerUp(3, {50, 50});
  driver_.Frame();
  types.clear();
  for (const GuiEvent& e : raw.events) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<T>{T::MouseDown, T::MouseUp}));
}

}  // namespace
}  // namespace engine::testing
