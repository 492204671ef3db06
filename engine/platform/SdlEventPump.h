#pragma once

#include <functional>
#include <set>

#include "engine/input/InputCodes.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class SdlWindow;

// Turns the window's events into the game's input between frames: the mouse as a pointer,
// fingers as touches, keys and typed text, and game controllers through SDL's controller
// mapping. When the window loses focus every held key, button and finger is released, so
// nothing stays stuck down, and input waits until focus comes back.
class SdlEventPump {
 public:
  explicit SdlEventPump(SdlWindow& window);
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;
  ~SdlEventPump();

  struct Result {
    bool quit = false;
    bool resized = false;
  };
  // Handles every waiting event.
  Result Poll();
  bool focused() const { return focused_; }
  // Told when focus goes (false) and comes back (true): the game pauses meanwhile.
  void SetFocusHandler(std::function<void(bool)> handler) { onFocus_ = std::move(handler); }

  // SDL's key and controller codes in the game's terms; false for ones the game has no name for.
  static bool MapKey(int sdlKeycode, Key& key);
  static bool MapButton(int sdlButton, GamepadButton& button);

 private:
  void Handle(const SDL_Event& event, Result& result);
  void ReleaseEverything();
  // Mouse and touch positions in the screen's pixels, y up.
  float PixelX(float points) const;
  float PixelY(float points) const;

  SdlWindow& window_;
  bool focused_ = true;
  std::function<void(bool)> onFocus_;
  std::set<Key> heldKeys_;
  std::set<int> heldPointers_;
  std::set<GamepadButton> heldPad_;
  SDL_GameController* controller_ = nullptr;
  int controllerId_ = -1;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
};

}  // namespace engine
