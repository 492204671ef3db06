#pragma once

#include <string>

#include "engine/input/InputCodes.h"
#include "engine/ui/PointerEventData.h"

// The interfaces a component implements to hear about the pointer. A game component inherits
// Behaviour and the interfaces it wants; the event system looks for them on the object under the
// pointer and, if none there has one, on its parents, nearest first.
namespace engine {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A press and release on the same object, not turned into someone else's drag.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// Told when a press lands on a drag handler, before any movement; may switch the drag
// threshold off (sliders follow the pointer at once).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// The event system's selection (the widget that last took a press, or an edited text field).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// The selected object hears typing: composed text and the editing keys, in the order typed.
class ITextEditHandler {
 public:
  virtual ~ITextEditHandler() = default;
  virtual void OnTextTyped(const std::string& text) = 0;
  virtual void OnEditKey(Key key) = 0;
};

}  // namespace engine
