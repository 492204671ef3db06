#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/GuiEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Engine;
class GameObject;
class InputSystem;

// Turns the frame's input events into interface events, in the input phase: hover (enter and
// exit), press, release, click, drag and typing into the selected field, plus the raw events
// for IGuiEventHandler components.
//
// A press goes to the top-most widget under the pointer that catches it (see UiLayout), or the
// nearest parent that handles presses. A release over the object that took the press clicks it.
// Moving farther than the drag threshold from the press starts a drag on the nearest drag
// handler; a drag that another object handles cancels the press, so it never clicks.
class EventSystem final : public EngineSystem {
 public:
  // Pixels at 96 dots per inch; denser screens scale it, so a finger needs the same travel.
  static constexpr float kDragThreshold = 10.0f;

  explicit EventSystem(InputSystem& input) : input_(input) {}

  // The engine's event system (and its input state), added on first use; between frames.
  static EventSystem& Install(Engine& engine);
  // The running engine's event system, or nullptr.
  static EventSystem* Current();

  // The selected object (a pressed button, the edited field), or nullptr.
  GameObject* currentSelectedGameObject() const { return selected_.TryGet(); }
  // Deselects the old selection (ends an edit) and selects the new one.
  void SetSelectedGameObject(GameObject* object);
  // The selection when the keyboard or the pad moved it there and it can still be used, else
  // nullptr. It is drawn ringed.
  GameObject* keyboardFocus() const;
  // Moves the keyboard focus to the nearest usable, navigable selectable in a screen direction
  // (y up), or to the first one in reading order when nothing has the focus.
  void MoveFocus(Vec2 direction);
  // The next (or previous) usable, navigable selectable in reading order, wrapping round.
  void FocusNext(bool backwards);
  // Enter on the focused selectable; false when nothing has the focus.
  bool SubmitFocus();
  // Whether the player can use the object now: active, interactable if it is a selectable, and
  // not covered at its centre by another widget that catches the pointer.
  static bool Reachable(const GameObject& object);

  // Whether the pointer is over a widget that catches it, as of its last event.
  bool IsPointerOverGameObject(int pointerId = kMouseLeft) const;
  // The drag threshold on the current screen, in pixels.
  static float DragThresholdPixels();

  void InputPhase(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

 private:
  void PointerDown(Scene& scene, const InputEvent& event);
  void PointerMove(Scene& scene, const InputEvent& event);
  void PointerUp(Scene& scene, const InputEvent& event);
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
  };

  void Drag(PointerEventData& data);
  void Focus(GameObject* object);
  void UpdateEnter(PointerEventData& data, GameObject* now);
  void Typing(const InputEvent& event);
  // Sends the raw event to the given IGuiEventHandler components that are still live.
  void SendGui(const std::vector<Ref<Component>>& handlers, const InputEvent& event);
  // The raw event a pointer event makes, or false when it makes none (a second finger).
  bool GuiPointer(const InputEvent& event, GuiEvent& gui);
  Pointer& PointerFor(int pointerId);

  InputSystem& input_;
  // Pressed pointers, and the mouse's left button always (it carries the hover).
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  // The selection came from the keyboard or the pad.
  bool keyFocus_ = false;
  // The finger that stands in for the mouse in raw events while it is down.
  std::optional<int> primaryTouch_;
  // Mouse buttons held as the raw events tell it (bit per button), and where the last was.
  unsigned guiButtons_ = 0;
  Vec2 lastGuiPosition_;
};

}  // namespace engine
