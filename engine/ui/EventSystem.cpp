/*
 * Turns the frame's input events into callbacks on widgets and raw GUI handlers. InputPhase hands
 * each event to the pointer or typing methods, which raycast, update a per-pointer record and call
 * handler interfaces through Execute; SendGui then offers the same event to the GUI handlers. The
 * pointer record carries a press from PointerDown through Drag to PointerUp, so those steps depend
 * on its fields being set in order. One selection serves typing, pointer and keyboard focus, and
 * keyFocus_ marks when the keyboard put it there. Objects are kept as weak references, since
 * callbacks may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// The live, enabled components of `object` that implement Handler, as weak references: a
// handler may destroy objects or load a scene while the others wait.
template <class Handler>
std::vector<Ref<Component>> HandlersOn(const GameObject& object) {
  std::vector<Ref<Component>> found;
  for (const auto& component : object.Components()) {
    // Handler interfaces do not derive from Component, so the dynamic_cast is a sideways cast from
    // the component's real type.
    if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) {
      found.emplace_back(component);
    }
  }
  return found;
}

// The object itself or its nearest parent that has a Handler, or nullptr.
template <class Handler>
GameObject* HandlerObject(GameObject* start) {
  for (GameObject* object = start; object != nullptr; object = object->parent()) {
    if (!HandlersOn<Handler>(*object).empty()) return object;
  }
  return nullptr;
}

// Calls `call` on every Handler of `target`, each inside the exception boundary.
template <class Handler, class Call>
bool Execute(GameObject* target, const char* callback, Call call) {
  if (target == nullptr) return false;
  const std::vector<Ref<Component>> handlers = HandlersOn<Handler>(*target);
  for (const Ref<Component>& ref : handlers) {
    Component* component = ref.TryGet();
    // Tested again although HandlersOn did so, because an earlier handler in this loop may have
    // disabled or destroyed this one.
    if (component == nullptr || !component->IsActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<Handler*>(component);
    Guarded(*component, callback, [&] { call(*handler); });
  }
  // Tells whether the target had handlers at the start, even if none was left to call or one
  // failed.
  return !handlers.empty();
}

// Execute on the nearest object, from `start` up, that has a Handler; returns that object.
template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, const char* callback, Call call) {
  // The event stops at the first object that has a handler and does not travel on to its parents.
  GameObject* target = HandlerObject<Handler>(start);
  Execute<Handler>(target, callback, call);
  return target;
}

// A finger counts as the left button, which is what lets a touch pass a widget's left-button test.
// The cast needs MouseButtonOf and PointerButton to number the buttons alike.
PointerButton ButtonOf(int pointerId) {
  if (!IsMousePointer(pointerId)) return PointerButton::Left;
  return static_cast<PointerButton>(MouseButtonOf(pointerId));
}

// The chain from an object up to its root, nearest first.
std::vector<GameObject*> Ancestry(GameObject* object) {
  std::vector<GameObject*> chain;
  for (; object != nullptr; object = object->parent()) chain.push_back(object);
  return chain;
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* object) {
  return std::find(chain.begin(), chain.end(), object) != chain.end();
}

Vec2 CentreOf(const GameObject& object) {
  const auto* rect = object.GetComponent<RectTransform>();
  return rect != nullptr ? rect->ScreenRect().center() : Vec2{};
}

// The selectables the keyboard's focus may stop on, in reading order: top row first, left to
// right within a row.
std::vector<GameObject*> FocusStops(const Scene& scene) {
  std::vector<GameObject*> stops;
  for (Selectable* selectable : scene.FindComponents<Selectable>()) {
    GameObject& object = selectable->gameObject();
    if (selectable->navigable() && EventSystem::Reachable(object)) stops.push_back(&object);
  }
  constexpr float kRowTolerance = 8.0f;
  std::stable_sort(stops.begin(), stops.end(), [](const GameObject* a, const GameObject* b) {
    const Vec2 pa = CentreOf(*a);
    const Vec2 pb = CentreOf(*b);
    if (std::abs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return stops;
}

}  // namespace

// Calling it again returns the system already installed. Input is installed first because the
// constructor takes a reference to it.
EventSystem& EventSystem::Install(Engine& engine) {
  if (EventSystem* existing = engine.FindSystem<EventSystem>()) return *existing;
  InputSystem& input = InputSystem::Install(engine);
  return engine.AddSystem(std::make_unique<EventSystem>(input));
}

EventSystem* EventSystem::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine == nullptr ? nullptr : engine->FindSystem<EventSystem>();
}

// The threshold grows with screen density: 192 dpi doubles it, while 96 dpi or less, zero
// included, leaves it at kDragThreshold.
float EventSystem::DragThresholdPixels() {
  return kDragThreshold * std::max(1.0f, Screen::dpi() / 96.0f);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.TryGet();
  // Cleared before the early return, so selecting the same object by pointer still ends its
  // keyboard focus. Focus() sets the flag again afterwards.
  keyFocus_ = false;
  if (old == object) return;
  // The new selection is recorded first, so a deselect handler that selects again wins.
  selected_ = Ref<GameObject>(object);
  Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
  if (selected_.TryGet() == object) {
    Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
  }
}

bool EventSystem::Reachable(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const auto* selectable = object.GetComponent<Selectable>();
  if (selectable != nullptr && !selectable->IsInteractable()) return false;
  const auto* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  // The object counts only if a raycast at its centre hits it or something inside it. A label on a
  // button passes; a dialog lying over the button makes it unreachable.
  const GameObject* hit = UiLayout::Raycast(object.scene(), rect->ScreenRect().center());
  for (; hit != nullptr; hit = hit->parent()) {
    if (hit == &object) return true;
  }
  return false;
}

GameObject* EventSystem::keyboardFocus() const {
  GameObject* focus = selected_.TryGet();
  // The selection is hidden here, not cleared: a focused widget covered for a while is the focus
  // again once it can be reached.
  if (!keyFocus_ || focus == nullptr || !Reachable(*focus)) return nullptr;
  return focus;
}

void EventSystem::Focus(GameObject* object) {
  if (object == nullptr) return;
  SetSelectedGameObject(object);
  // Must follow the selection, which resets the flag. If a handler moved the selection elsewhere,
  // the flag stays false.
  keyFocus_ = selected_.TryGet() == object;
}

void EventSystem::MoveFocus(Vec2 direction) {
  Scene* scene = Engine::Current().ActiveScene();
  if (scene == nullptr) return;
  const std::vector<GameObject*> stops = FocusStops(*scene);
  if (stops.empty()) return;
  GameObject* from = keyboardFocus();
  // With no usable focus, the first arrow press lands on the first stop whatever its direction.
  if (from == nullptr) {
    Focus(stops.front());
    return;
  }
  const Vec2 origin = CentreOf(*from);
  GameObject* best = nullptr;
  float bestScore = 0.0f;
  for (GameObject* stop : stops) {
    if (stop == from) continue;
    const Vec2 offset = CentreOf(*stop) - origin;
    // For a direction of unit length this is the distance ahead; stops behind, or no more than 1
    // ahead, are dropped below.
    const float along = offset.x * direction.x + offset.y * direction.y;
    if (along <= 1.0f) continue;
    const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    // Straight ahead beats nearer but far off to the side.
    const float score = along + 2.0f * across;
    if (best == nullptr || score < bestScore) {
      best = stop;
      bestScore = score;
    }
  }
  // With nothing in that direction best is null, which Focus ignores, so the focus stays put.
  Focus(best);
}

void EventSystem::FocusNext(bool backwards) {
  Scene* scene = Engine::Current().ActiveScene();
  if (scene == nullptr) return;
  const std::vector<GameObject*> stops = FocusStops(*scene);
  if (stops.empty()) return;
  const auto at = std::find(stops.begin(), stops.end(), keyboardFocus());
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  std::ptrdiff_t index = 0;
  if (at != stops.end()) {
    // Going back adds count - 1 instead of subtracting 1, as % of a negative number is negative in
    // C++. With 3 stops, back from 0 gives 2 and forward from 2 gives 0.
    index = (at - stops.begin() + (backwards ? count - 1 : 1)) % count;
  } else if (backwards) {
    index = count - 1;
  }
  Focus(stops[static_cast<size_t>(index)]);
}

bool EventSystem::SubmitFocus() {
  GameObject* focus = keyboardFocus();
  if (focus == nullptr) return false;
  for (Selectable* selectable : focus->GetComponents<Selectable>()) {
    Guarded(*selectable, "Submit", [selectable] { selectable->Submit(); });
  }
  // True means there was a focus to submit to, not that a widget did something with it.
  return true;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto found = pointers_.find(pointerId);
  // A pointer with no record, such as a lifted finger, is over nothing.
  return found != pointers_.end() && found->second.data.pointerCurrentRaycast.IsAlive();
}

EventSystem::Pointer& EventSystem::PointerFor(int pointerId) {
  // The lookup creates the record on first use; id and button are rewritten each time, so a new
  // record is filled in too.
  Pointer& pointer = pointers_[pointerId];
  pointer.data.pointerId = pointerId;
  pointer.data.button = ButtonOf(pointerId);
  return pointer;
}

void EventSystem::InputPhase(Scene& scene) {
  // Held in a local vector, so the loop does not depend on the input system's state while handlers
  // run.
  const std::vector<InputEvent> events = input_.EventsThisFrame();
  if (events.empty()) return;
  // Gathered once a frame, before any handler can change the scene.
  std::vector<Ref<Component>> guiHandlers;
  // A GUI handler that appears while these events are being handled hears nothing until a later
  // frame.
  for (IGuiEventHandler* handler : scene.FindComponents<IGuiEventHandler>()) {
    guiHandlers.emplace_back(dynamic_cast<Component*>(handler));
  }
  for (const InputEvent& event : events) {
    // A handler may have loaded another scene; its events stop with it.
    if (Engine::Current().ActiveScene() != &scene) return;
    switch (event.kind) {
      case InputEvent::Kind::PointerDown:
        PointerDown(scene, event);
        break;
      case InputEvent::Kind::PointerMove:
        PointerMove(scene, event);
        break;
      case InputEvent::Kind::PointerUp:
        PointerUp(scene, event);
        break;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::Text:
        Typing(event);
        break;
      // Widgets are not told of key releases, but SendGui below still passes them on.
      case InputEvent::Kind::KeyUp:
        break;
    }
    SendGui(guiHandlers, event);
  }
}

// Drops presses, hover and selection without sending exit, release or deselect callbacks. A
// release that arrives later finds no record and is ignored by PointerUp.
void EventSystem::SceneUnloading(Scene& /*scene*/) {
  pointers_.clear();
  selected_.Reset();
  keyFocus_ = false;
  primaryTouch_.reset();
}

void EventSystem::UpdateEnter(PointerEventData& data, GameObject* now) {
  GameObject* before = data.pointerEnter.TryGet();
  if (before == now) return;
  const std::vector<GameObject*> oldChain = Ancestry(before);
  const std::vector<GameObject*> newChain = Ancestry(now);
  // Stored before the callbacks, so handlers already see the new object in pointerEnter.
  data.pointerEnter = Ref<GameObject>(now);
  // Objects that hold both the old and the new one stay entered.
  for (GameObject* object : oldChain) {
    // Above the first shared object both chains are identical, so the walk can stop. Going from
    // button A to button B in one panel, A exits and B enters, but the panel hears neither.
    if (Contains(newChain, object)) break;
    Execute<IPointerExitHandler>(object, "OnPointerExit",
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  for (GameObject* object : newChain) {
    if (Contains(oldChain, object)) break;
    Execute<IPointerEnterHandler>(object, "OnPointerEnter",
                                  [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::PointerDown(Scene& scene, const InputEvent& event) {
  Pointer& pointer = PointerFor(event.pointerId);
  PointerEventData& data = pointer.data;
  GameObject* hit = UiLayout::Raycast(scene, event.position);
  data.delta = event.position - data.position;
  data.position = event.position;
  data.pressPosition = event.position;
  data.pointerCurrentRaycast = Ref<GameObject>(hit);
  data.pointerPressRaycast = Ref<GameObject>(hit);
  data.dragging = false;
  // Restored at each press, and before OnInitializePotentialDrag, where a handler may turn it off
  // for this press only.
  data.useDragThreshold = true;
  data.eligibleForClick = true;
  pointer.pressed = true;
  // Runs before the press callbacks, so a finger, which has no hover beforehand, enters an object
  // before pressing it.
  UpdateEnter(data, hit);

  // A press elsewhere ends the selection (and the edit of a field); a selectable that takes
  // the press selects itself.
  if (HandlerObject<ISelectHandler>(hit) != selected_.TryGet()) SetSelectedGameObject(nullptr);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Lets an object that handles clicks but not presses still be clicked, because PointerUp
  // compares the click target with pointerPress.
  if (press == nullptr) press = HandlerObject<IPointerClickHandler>(hit);
  data.pointerPress = Ref<GameObject>(press);
  // The drag handler may be a different object from the press, such as a scrolling parent around a
  // button; Drag settles which of them keeps the pointer.
  GameObject* drag = HandlerObject<IDragHandler>(hit);
  data.pointerDrag = Ref<GameObject>(drag);
  Execute<IInitializePotentialDragHandler>(
      drag, "OnInitializePotentialDrag",
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(Scene& scene, const InputEvent& event) {
  GameObject* hit = UiLayout::Raycast(scene, event.position);
  // The mouse moves all its pressed buttons at once; a finger only itself.
  std::vector<int> ids;
  if (IsMousePointer(event.pointerId)) {
    ids = {kMouseLeft, kMouseRight, kMouseMiddle};
  } else {
    ids = {event.pointerId};
  }
  for (int id : ids) {
    const bool known = pointers_.contains(id);
    // Moving the mouse creates only the left button's record, which hovering needs. Other buttons
    // and fingers have one only after a press.
    if (!known && id != kMouseLeft) continue;
    Pointer& pointer = PointerFor(id);
    PointerEventData& data = pointer.data;
    data.delta = event.position - data.position;
    data.position = event.position;
    data.pointerCurrentRaycast = Ref<GameObject>(hit);
    // Of the mouse's records only the left one follows hover here, so a move with several buttons
    // held is not reported once for each.
    if (id == kMouseLeft || !IsMousePointer(id)) UpdateEnter(data, hit);
    if (pointer.pressed) Drag(data);
  }
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.TryGet();
  if (drag == nullptr) return;
  if (!data.dragging) {
    const float travel = Vec2::Distance(data.pressPosition, data.position);
    // Measured from the press position, not summed over moves, and no longer tested once the drag
    // has begun.
    if (data.useDragThreshold && travel < DragThresholdPixels()) return;
    data.dragging = true;
    Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                               [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Someone else's drag takes the press away: it is released, and will not click.
    GameObject* press = data.pointerPress.TryGet();
    // When the press and drag objects are the same, the press is kept, and a release over it can
    // still click after the drag.
    if (press != nullptr && press != drag) {
      Execute<IPointerUpHandler>(press, "OnPointerUp",
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress.Reset();
    }
  }
  // Looked up again because the begin callback may have destroyed the object. The move that starts
  // a drag also delivers the first OnDrag.
  Execute<IDragHandler>(data.pointerDrag.TryGet(), "OnDrag",
                        [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Scene& scene, const InputEvent& event) {
  auto found = pointers_.find(event.pointerId);
  // A release counts only after a press recorded here; one made before a scene change, for
  // instance, has no record left.
  if (found == pointers_.end() || !found->second.pressed) return;
  PointerEventData& data = found->second.data;
  GameObject* hit = UiLayout::Raycast(scene, event.position);
  data.delta = event.position - data.position;
  data.position = event.position;
  data.pointerCurrentRaycast = Ref<GameObject>(hit);
  found->second.pressed = false;

  GameObject* press = data.pointerPress.TryGet();
  // The release goes to the object that was pressed, wherever the pointer is by now; only the
  // click below depends on what it is over.
  Execute<IPointerUpHandler>(press, "OnPointerUp",
                             [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (press != nullptr && data.eligibleForClick &&
      press == HandlerObject<IPointerClickHandler>(hit)) {
    Execute<IPointerClickHandler>(press, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  // Comes after the release and click callbacks, which can still see that a drag was going on
  // through data.dragging.
  if (data.dragging) {
    Execute<IEndDragHandler>(data.pointerDrag.TryGet(), "OnEndDrag",
                             [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.pointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
  data.eligibleForClick = false;

  // A lifted finger leaves whatever it was over; the mouse stays where it is.
  if (!IsMousePointer(event.pointerId)) {
    UpdateEnter(data, nullptr);
    // Erased last, since data refers into this record.
    pointers_.erase(event.pointerId);
  } else if (event.pointerId != kMouseLeft) {
    // Without a record, PointerMove skips this button until it is pressed again; the left button's
    // record stays for hover.
    pointers_.erase(event.pointerId);
  }
}

void EventSystem::Typing(const InputEvent& event) {
  // Typing goes to the selected object alone; parents are not searched for a handler.
  GameObject* selected = selected_.TryGet();
  if (selected == nullptr) return;
  if (event.kind == InputEvent::Kind::Text) {
    Execute<ITextEditHandler>(selected, "OnTextTyped",
                              [&](ITextEditHandler& h) { h.OnTextTyped(event.text); });
  } else {
    Execute<ITextEditHandler>(selected, "OnEditKey",
                              [&](ITextEditHandler& h) { h.OnEditKey(event.key); });
  }
}

void EventSystem::SendGui(const std::vector<Ref<Component>>& handlers, const InputEvent& event) {
  GuiEvent gui;
  gui.mousePosition = event.position;
  switch (event.kind) {
    case InputEvent::Kind::Text:
      // GUI handlers get keys, not composed text, which reaches only the selected object through
      // Typing.
      return;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      gui.type =
          event.kind == InputEvent::Kind::KeyDown ? GuiEvent::Type::KeyDown : GuiEvent::Type::KeyUp;
      gui.key = event.key;
      // A key is reported at the last position a GUI pointer event had.
      gui.mousePosition = lastGuiPosition_;
      break;
    case InputEvent::Kind::PointerDown:
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::PointerUp:
      if (!GuiPointer(event, gui)) return;
      break;
  }
  // A handler may have switched others off or destroyed them since they were gathered.
  for (const Ref<Component>& ref : handlers) {
    Component* component = ref.TryGet();
    if (component == nullptr || !component->IsActiveAndEnabled()) continue;
    Guarded(*component, "OnGuiEvent",
            [&] { dynamic_cast<IGuiEventHandler&>(*component).OnGuiEvent(gui); });
  }
}

bool EventSystem::GuiPointer(const InputEvent& event, GuiEvent& gui) {
  int button = 0;
  if (IsMousePointer(event.pointerId)) {
    button = MouseButtonOf(event.pointerId);
  } else {
    // The first finger down plays the mouse's left button; the others are only touches.
    if (event.kind == InputEvent::Kind::PointerDown && !primaryTouch_) {
      primaryTouch_ = event.pointerId;
    }
    // Also turns away a finger still down after the primary one lifted: primaryTouch_ is empty
    // then, and only a new press fills it.
    if (primaryTouch_ != event.pointerId) return false;
  }
  // One bit per button: 0, 1 and 2 give 1, 2 and 4. With 0 and 1 held the mask is 3; releasing 0
  // leaves 2, so moves are still drags.
  const unsigned bit = 1u << button;
  switch (event.kind) {
    case InputEvent::Kind::PointerDown:
      gui.type = GuiEvent::Type::MouseDown;
      guiButtons_ |= bit;
      break;
    case InputEvent::Kind::PointerUp:
      gui.type = GuiEvent::Type::MouseUp;
      guiButtons_ &= ~bit;
      if (!IsMousePointer(event.pointerId)) primaryTouch_.reset();
      break;
    default:
      gui.type = guiButtons_ != 0 ? GuiEvent::Type::MouseDrag : GuiEvent::Type::MouseMove;
      break;
  }
  gui.button = button;
  // Mouse and primary finger share one last position, so the delta is measured from whichever of
  // them reported last.
  gui.delta = event.position - lastGuiPosition_;
  lastGuiPosition_ = event.position;
  return true;
}

}  // namespace engine
