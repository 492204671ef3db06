/*
 * Drains SDL's event queue once per Poll and turns each event into Input calls, with quit and
 * resize reported back in the Result. Handle works in two stages: window and controller-connection
 * events count at all times, while keys, text, pointers and controller input are dropped unless
 * the window has focus. Three sets record which keys, pointers and controller buttons are down, so
 * that losing focus or the controller can release them. SDL's codes pass through MapKey and
 * MapButton, and mouse positions through PixelX and PixelY, before they reach Input.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

namespace {

// Buttons without a case of their own, such as side buttons, count as the left one.
int PointerOfMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT:
      return kMouseRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseMiddle;
    default:
      return kMouseLeft;
  }
}

// Touch fingers get small ids in the order they come down; SDL's ids are large and opaque.
int FingerSlot(SDL_FingerID finger) {
  // The mask keeps the value from going negative and the remainder brings it into 0 to 63, so id
  // 130 becomes 2. Nothing is stored, so the down, motion and up events of one finger all give the
  // same slot.
  return static_cast<int>(finger & 0x7fffffff) % 64;
}

// Sint16 reaches one step further down than up: -32768 / 32767 falls just below -1, and the max
// brings it back to exactly -1.
float AxisValue(Sint16 raw) {
  return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

}  // namespace

// A failed controller start is only logged, since keyboard, mouse and touch work without it.
SdlEventPump::SdlEventPump(SdlWindow& window) : window_(window) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Input: no game controllers: ") + SDL_GetError());
  }
  // SDL sends SDL_TEXTINPUT events only while text input is switched on.
  SDL_StartTextInput();
}

// The controller has to be closed while its subsystem is still running.
SdlEventPump::~SdlEventPump() {
  SDL_StopTextInput();
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlEventPump::Result SdlEventPump::Poll() {
  Result result;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, result);
  return result;
}

// Scales window points to drawable pixels: with 1280 points over 2560 pixels, point 640 becomes
// pixel 1280. The lower bound of 1 avoids dividing by zero.
float SdlEventPump::PixelX(float points) const {
  const int pointWidth = std::max(1, window_.PointWidth());
  return points * static_cast<float>(window_.DrawableWidth()) / static_cast<float>(pointWidth);
}

// Scales as PixelX does, then flips, because SDL measures y from the top. With 720 points over
// 1440 pixels, point 180 is 360 pixels down, which gives 1080 from the bottom.
float SdlEventPump::PixelY(float points) const {
  const int pointHeight = std::max(1, window_.PointHeight());
  const float pixels =
      points * static_cast<float>(window_.DrawableHeight()) / static_cast<float>(pointHeight);
  return static_cast<float>(window_.DrawableHeight()) - pixels;
}

// Feeds an up for everything in the held sets, then empties them. A key or pointer released later
// finds its entry gone, so Input does not get a second up. Pointers, fingers included, are
// released at the last mouse position.
void SdlEventPump::ReleaseEverything() {
  for (Key key : heldKeys_) Input::FeedKeyUp(key);
  heldKeys_.clear();
  for (int pointer : heldPointers_) Input::FeedPointerUp(pointer, {mouseX_, mouseY_});
  heldPointers_.clear();
  for (GamepadButton button : heldPad_) Input::FeedGamepadButton(button, false);
  heldPad_.clear();
}

void SdlEventPump::Handle(const SDL_Event& event, Result& result) {
  switch (event.type) {
    case SDL_QUIT:
      result.quit = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) result.resized = true;
      // SDL ends the run by itself only when the last of its windows closes, and with a present
      // thread the game's context keeps a hidden window of its own.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE &&
          event.window.windowID == SDL_GetWindowID(window_.handle())) {
        result.quit = true;
      }
      // The focused_ test makes the handler hear each change once, even if SDL repeats the event.
      // The flag and the releases come first, so the handler runs with focused() already false and
      // nothing held.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
        focused_ = false;
        ReleaseEverything();
        if (onFocus_) onFocus_(false);
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
        focused_ = true;
        if (onFocus_) onFocus_(true);
      }
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // One controller is used at a time, and others that appear while it is open are ignored. In
      // this event `which` is a device index, but in the removal event it is an instance id, so
      // the id is looked up here and kept for that comparison.
      if (controller_ == nullptr && SDL_IsGameController(event.cdevice.which)) {
        controller_ = SDL_GameControllerOpen(event.cdevice.which);
        if (controller_ != nullptr) {
          controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
        }
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ != nullptr && event.cdevice.which == controllerId_) {
        // A controller that is gone sends no more events, so its held buttons are released and
        // every axis is set to zero here. Otherwise a stick pushed at that moment would stay
        // pushed.
        for (GamepadButton button : heldPad_) Input::FeedGamepadButton(button, false);
        heldPad_.clear();
        for (size_t axis = 0; axis < kGamepadAxisCount; ++axis) {
          Input::FeedGamepadAxis(static_cast<GamepadAxis>(axis), 0.0f);
        }
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controllerId_ = -1;
      }
      return;
    default:
      break;
  }
  // Everything below is input for the game. Ups that arrive without focus can be dropped because
  // ReleaseEverything has already fed them.
  if (!focused_) return;

  switch (event.type) {
    case SDL_KEYDOWN: {
      const bool altEnter =
          event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT);
      // The repeat test makes a held key switch once instead of flickering between the modes.
      if ((event.key.keysym.sym == SDLK_F11 || altEnter) && event.key.repeat == 0) {
        window_.ToggleFullscreen();
        return;
      }
      Key key;
      if (!MapKey(event.key.keysym.sym, key)) return;
      // Recorded before feeding, so that the matching up is let through. Auto-repeat leaves the
      // set unchanged but still reaches Input, marked as a repeat.
      heldKeys_.insert(key);
      Input::FeedKeyDown(key, event.key.repeat != 0);
      return;
    }
    case SDL_KEYUP: {
      Key key;
      // MapKey must run first, as it fills in the key that erase looks up. An up whose down was
      // never fed, for instance a key pressed before the window had focus, is dropped.
      if (!MapKey(event.key.keysym.sym, key) || heldKeys_.erase(key) == 0) return;
      Input::FeedKeyUp(key);
      return;
    }
    case SDL_TEXTINPUT:
      Input::FeedText(event.text.text);
      return;
    case SDL_MOUSEMOTION: {
      // Touches also arrive as made-up mouse events; the finger events carry them already.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      mouseX_ = PixelX(static_cast<float>(event.motion.x));
      mouseY_ = PixelY(static_cast<float>(event.motion.y));
      // A drag moves each mouse button that is held: with left and right down, both pointers get
      // the new position. With none held, the move is still reported, under the left button's id,
      // so the game can follow a hovering mouse.
      int moved = 0;
      for (int pointer : heldPointers_) {
        if (IsMousePointer(pointer)) {
          Input::FeedPointerMove(pointer, {mouseX_, mouseY_});
          ++moved;
        }
      }
      if (moved == 0) Input::FeedPointerMove(kMouseLeft, {mouseX_, mouseY_});
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      mouseX_ = PixelX(static_cast<float>(event.button.x));
      mouseY_ = PixelY(static_cast<float>(event.button.y));
      // Several SDL buttons can share one pointer, so the set decides what is fed: a down only
      // when the pointer was not yet held, an up only when it was.
      const int pointer = PointerOfMouseButton(event.button.button);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (heldPointers_.insert(pointer).second)
          Input::FeedPointerDown(pointer, {mouseX_, mouseY_});
      } else if (heldPointers_.erase(pointer) > 0) {
        Input::FeedPointerUp(pointer, {mouseX_, mouseY_});
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int finger = FingerSlot(event.tfinger.fingerId);
      // Finger positions are fractions of the window.
      const Vec2 at{event.tfinger.x * static_cast<float>(window_.DrawableWidth()),
                    (1.0f - event.tfinger.y) * static_cast<float>(window_.DrawableHeight())};
      if (event.type == SDL_FINGERDOWN) {
        if (heldPointers_.insert(finger).second) Input::FeedPointerDown(finger, at);
      } else if (event.type == SDL_FINGERMOTION) {
        // A finger that is not in the set, such as one released by a focus loss while still
        // touching, moves nothing until it comes down again.
        if (heldPointers_.count(finger) > 0) Input::FeedPointerMove(finger, at);
      } else if (heldPointers_.erase(finger) > 0) {
        Input::FeedPointerUp(finger, at);
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton button;
      // Buttons without a name in the game are dropped before the held set is touched.
      if (!MapButton(event.cbutton.button, button)) return;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) {
        heldPad_.insert(button);
      } else {
        heldPad_.erase(button);
      }
      Input::FeedGamepadButton(button, down);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const float value = AxisValue(event.caxis.value);
      switch (event.caxis.axis) {
        // SDL's sticks point y down; the game's point up.
        case SDL_CONTROLLER_AXIS_LEFTX:
          Input::FeedGamepadAxis(GamepadAxis::LeftX, value);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          Input::FeedGamepadAxis(GamepadAxis::LeftY, -value);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          Input::FeedGamepadAxis(GamepadAxis::RightX, value);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          Input::FeedGamepadAxis(GamepadAxis::RightY, -value);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // Triggers rest at 0 and only go up, so a negative reading is cut to 0.
          Input::FeedGamepadAxis(GamepadAxis::LeftTrigger, std::max(0.0f, value));
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          Input::FeedGamepadAxis(GamepadAxis::RightTrigger, std::max(0.0f, value));
          break;
        default:
          break;
      }
      return;
    }
    default:
      return;
  }
}

// Letters, digits and function keys are mapped by their distance from the first of the run, so Key
// must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive and in order: SDLK_c is 2 past
// SDLK_a and becomes Key::A + 2. When the result is false, `key` is left as it was, so callers
// must not read it.
bool SdlEventPump::MapKey(int sdlKeycode, Key& key) {
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
    key = static_cast<Key>(static_cast<int>(Key::A) + (sdlKeycode - SDLK_a));
    return true;
  }
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
    key = static_cast<Key>(static_cast<int>(Key::Alpha0) + (sdlKeycode - SDLK_0));
    return true;
  }
  if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
    key = static_cast<Key>(static_cast<int>(Key::F1) + (sdlKeycode - SDLK_F1));
    return true;
  }
  switch (sdlKeycode) {
    case SDLK_SPACE:
      key = Key::Space;
      return true;
    case SDLK_RETURN:
      key = Key::Return;
      return true;
    case SDLK_KP_ENTER:
      key = Key::KeypadEnter;
      return true;
    case SDLK_ESCAPE:
      key = Key::Escape;
      return true;
    case SDLK_BACKSPACE:
      key = Key::Backspace;
      return true;
    case SDLK_DELETE:
      key = Key::Delete;
      return true;
    case SDLK_TAB:
      key = Key::Tab;
      return true;
    case SDLK_LEFT:
      key = Key::LeftArrow;
      return true;
    case SDLK_RIGHT:
      key = Key::RightArrow;
      return true;
    case SDLK_UP:
      key = Key::UpArrow;
      return true;
    case SDLK_DOWN:
      key = Key::DownArrow;
      return true;
    case SDLK_HOME:
      key = Key::Home;
      return true;
    case SDLK_END:
      key = Key::End;
      return true;
    case SDLK_LSHIFT:
      key = Key::LeftShift;
      return true;
    case SDLK_RSHIFT:
      key = Key::RightShift;
      return true;
    case SDLK_LCTRL:
      key = Key::LeftControl;
      return true;
    case SDLK_RCTRL:
      key = Key::RightControl;
      return true;
    case SDLK_LALT:
      key = Key::LeftAlt;
      return true;
    case SDLK_RALT:
      key = Key::RightAlt;
      return true;
    default:
      return false;
  }
}

// Face buttons are named by where they sit, not by their label: SDL's A is the lower one, hence
// South. On false, `button` is left unset.
bool SdlEventPump::MapButton(int sdlButton, GamepadButton& button) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      button = GamepadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      button = GamepadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      button = GamepadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      button = GamepadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      button = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      button = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      button = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      button = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      button = GamepadButton::Guide;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      button = GamepadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      button = GamepadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      button = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      button = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      button = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      button = GamepadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

}  // namespace engine
