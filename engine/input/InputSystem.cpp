/*
 * Turns fed input into state that the game can query frame by frame. Feeding calls stamp presses,
 * releases, touches and events with the frame from Target(), and the queries compare those stamps
 * with the clock's current frame. Because of the stamps, "went down" and "went up" expire by
 * themselves and need no reset at the end of a frame. Most feeding calls also record an event, so
 * the same input can be read as state or replayed in order. Held flags and pad axes carry no frame
 * and change as soon as they are fed.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

namespace {

InputEvent PointerEvent(InputEvent::Kind kind, int pointerId, Vec2 position) {
  InputEvent event;
  event.kind = kind;
  event.pointerId = pointerId;
  event.position = position;
  return event;
}

InputEvent KeyEvent(InputEvent::Kind kind, Key key, bool repeat) {
  InputEvent event;
  event.kind = kind;
  event.key = key;
  event.repeat = repeat;
  return event;
}

}  // namespace

// Can be called repeatedly: an engine that already has an input system keeps it, along with its
// state.
InputSystem& InputSystem::Install(Engine& engine) {
  if (InputSystem* existing = engine.FindSystem<InputSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<InputSystem>(engine.clock()));
}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine == nullptr ? nullptr : engine->FindSystem<InputSystem>();
}

void InputSystem::Press(ButtonState& button) {
  button.held = true;
  button.down = Target();
}

// A release without a press is ignored, so it cannot report a button going up that was never down.
void InputSystem::Release(ButtonState& button) {
  if (!button.held) return;
  button.held = false;
  button.up = Target();
}

void InputSystem::Record(InputEvent event) {
  // Older frames have been played already; keep only what the coming frame will see.
  std::erase_if(events_, [this](const InputEvent& old) { return old.frame < Target(); });
  // The frame is stamped here, so whatever the caller left in the event is overwritten.
  event.frame = Target();
  events_.push_back(std::move(event));
}

void InputSystem::MoveMouse(Vec2 position) {
  // The first move for a new frame starts the sum again; later ones add to it. From (10, 10),
  // moves to (13, 10) and (20, 12) give a delta of (10, 2).
  if (mouseDeltaFrame_ != Target()) {
    mouseDelta_ = Vec2{};
    mouseDeltaFrame_ = Target();
  }
  // The delta must be taken before the old position is overwritten.
  mouseDelta_ += position - mousePosition_;
  mousePosition_ = position;
}

InputSystem::TouchState* InputSystem::FindTouch(int fingerId) {
  for (TouchState& touch : touches_) {
    // A lifted touch stays in the list for a while but no longer takes moves or a second lift.
    if (touch.fingerId == fingerId && !touch.lifted) return &touch;
  }
  return nullptr;
}

// A lifted touch is kept until the frame of its lift has passed, so that the game can still see it
// as Ended.
void InputSystem::ForgetLiftedTouches() {
  std::erase_if(touches_,
                [this](const TouchState& touch) { return touch.lifted && touch.ended < Target(); });
}

void InputSystem::PointerDown(int pointerId, Vec2 position) {
  if (IsMousePointer(pointerId)) {
    const int button = MouseButtonOf(pointerId);
    // Pointer id -4 would be button 3, which has no slot; it is dropped without an event.
    if (button >= static_cast<int>(mouseButtons_.size())) return;
    MoveMouse(position);
    Press(mouseButtons_[static_cast<size_t>(button)]);
  } else {
    ForgetLiftedTouches();
    // A finger id the platform reuses before we saw it lift starts afresh.
    std::erase_if(touches_, [pointerId](const TouchState& t) { return t.fingerId == pointerId; });
    TouchState touch;
    touch.fingerId = pointerId;
    touch.position = position;
    // A touch is hidden from Touches() until the clock reaches this frame.
    touch.began = Target();
    touches_.push_back(touch);
  }
  Record(PointerEvent(InputEvent::Kind::PointerDown, pointerId, position));
}

void InputSystem::PointerMove(int pointerId, Vec2 position) {
  if (IsMousePointer(pointerId)) {
    // One mouse, whichever button the move came with.
    pointerId = kMouseLeft;
    MoveMouse(position);
  } else {
    TouchState* touch = FindTouch(pointerId);
    // A move for a finger that is not down leaves neither state nor an event.
    if (touch == nullptr) return;
    if (touch->deltaFrame != Target()) {
      touch->delta = Vec2{};
      touch->deltaFrame = Target();
    }
    touch->delta += position - touch->position;
    touch->position = position;
  }
  Record(PointerEvent(InputEvent::Kind::PointerMove, pointerId, position));
}

void InputSystem::PointerUp(int pointerId, Vec2 position) {
  if (IsMousePointer(pointerId)) {
    const int button = MouseButtonOf(pointerId);
    if (button >= static_cast<int>(mouseButtons_.size())) return;
    MoveMouse(position);
    Release(mouseButtons_[static_cast<size_t>(button)]);
  } else {
    TouchState* touch = FindTouch(pointerId);
    if (touch == nullptr) return;
    // A finger lifted away from its last position gets a final move first, so the delta includes
    // that step and replay sees the move before the release.
    if (touch->position != position) PointerMove(pointerId, position);
    touch = FindTouch(pointerId);
    touch->lifted = true;
    touch->ended = Target();
  }
  Record(PointerEvent(InputEvent::Kind::PointerUp, pointerId, position));
}

void InputSystem::KeyDown(Key key, bool repeat) {
  if (key == Key::Count) return;
  // A held key repeating types again but is not a new press.
  if (!keys_[Index(key)].held) Press(keys_[Index(key)]);
  // Recorded even when the key was already held, because text editing depends on the repeats.
  Record(KeyEvent(InputEvent::Kind::KeyDown, key, repeat));
}

void InputSystem::KeyUp(Key key) {
  if (key == Key::Count) return;
  Release(keys_[Index(key)]);
  Record(KeyEvent(InputEvent::Kind::KeyUp, key, false));
}

void InputSystem::TextTyped(const std::string& text) {
  if (text.empty()) return;
  InputEvent event;
  event.kind = InputEvent::Kind::Text;
  event.text = text;
  Record(std::move(event));
}

void InputSystem::SetGamepadButton(GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  if (down) {
    // Feeding "down" again for a held button must not stamp it as a new press.
    if (!pad_[Index(button)].held) Press(pad_[Index(button)]);
  } else {
    Release(pad_[Index(button)]);
  }
}

void InputSystem::SetGamepadAxis(GamepadAxis axis, float value) {
  if (axis == GamepadAxis::Count) return;
  // Pad changes are not recorded as events, and the value stays until the next one is fed.
  axes_[Index(axis)] = value;
}

bool InputSystem::MouseButtonHeld(int button) const {
  return button >= 0 && button < 3 && mouseButtons_[static_cast<size_t>(button)].held;
}

bool InputSystem::MouseButtonWentDown(int button) const {
  // Compares stamps and not the held flag, so a button pressed and released for the same frame
  // reports both down and up in that frame.
  return button >= 0 && button < 3 &&
         mouseButtons_[static_cast<size_t>(button)].down == clock_.frame;
}

bool InputSystem::MouseButtonWentUp(int button) const {
  return button >= 0 && button < 3 && mouseButtons_[static_cast<size_t>(button)].up == clock_.frame;
}

std::vector<Touch> InputSystem::Touches() const {
  const uint64_t now = clock_.frame;
  std::vector<Touch> visible;
  for (const TouchState& state : touches_) {
    // Fed for a frame still to come.
    if (state.began > now) continue;
    // A lift stamped for a later frame does not hide the touch yet; it stays visible until its
    // Ended frame is over.
    if (state.lifted && state.ended < now) continue;
    Touch touch;
    touch.fingerId = state.fingerId;
    touch.position = state.position;
    // A delta left from an earlier frame counts as no movement.
    touch.deltaPosition = state.deltaFrame == now ? state.delta : Vec2{};
    // The order of these tests decides the phase. A tap that begins and lifts in one frame is
    // reported as Ended, and a finger that lands and moves in one frame as Began.
    if (state.lifted && state.ended == now) {
      touch.phase = TouchPhase::Ended;
    } else if (state.began == now) {
      touch.phase = TouchPhase::Began;
    } else if (touch.deltaPosition != Vec2{}) {
      touch.phase = TouchPhase::Moved;
    } else {
      touch.phase = TouchPhase::Stationary;
    }
    visible.push_back(touch);
  }
  return visible;
}

bool InputSystem::AnyHeld() const {
  auto held = [](const ButtonState& button) { return button.held; };
  return std::ranges::any_of(keys_, held) || std::ranges::any_of(mouseButtons_, held) ||
         std::ranges::any_of(pad_, held) ||
         std::ranges::any_of(touches_, [](const TouchState& t) { return !t.lifted; });
}

bool InputSystem::AnyWentDown() const {
  const uint64_t now = clock_.frame;
  auto wentDown = [now](const ButtonState& button) { return button.down == now; };
  // Touches have no ButtonState, so their first frame takes the place of the down stamp.
  return std::ranges::any_of(keys_, wentDown) || std::ranges::any_of(mouseButtons_, wentDown) ||
         std::ranges::any_of(pad_, wentDown) ||
         std::ranges::any_of(touches_, [now](const TouchState& t) { return t.began == now; });
}

std::string InputSystem::TypedText() const {
  std::string typed;
  for (const InputEvent& event : events_) {
    // The list can already hold events for a coming frame, so the frame must match. Several pieces
    // typed in one frame are joined in the order they were fed.
    if (event.frame == clock_.frame && event.kind == InputEvent::Kind::Text) typed += event.text;
  }
  return typed;
}

// Returns copies, so feeding new input during a replay cannot disturb the list being walked.
std::vector<InputEvent> InputSystem::EventsThisFrame() const {
  std::vector<InputEvent> current;
  for (const InputEvent& event : events_) {
    if (event.frame == clock_.frame) current.push_back(event);
  }
  return current;
}

}  // namespace engine
