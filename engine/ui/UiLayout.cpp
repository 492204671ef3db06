#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawable.h"

namespace engine {

namespace {

// Walks one object and its subtree, laying each rectangle out in its parent's on the way down.
// An object without a RectTransform of its own passes its parent's rectangle on.
template <class Visit>
void WalkObject(const GameObject& object, const Rect& parentRect, float scale, Visit& visit) {
  if (!object.activeInHierarchy()) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const Rect own = rect != nullptr ? rect->LayOutIn(parentRect) : parentRect;
  const UiPlacement placement{rect != nullptr, own.Scaled(scale), scale};
  for (const auto& component : object.Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (const auto* drawable = dynamic_cast<const UiDrawable*>(component.get())) {
      visit(object, placement, *drawable);
    }
  }
  for (const auto& child : object.Children()) WalkObject(*child, own, scale, visit);
}

// Visits every active drawable on every active root canvas in drawing order.
template <class Visit>
void Walk(const Scene& scene, Visit visit) {
  for (const Canvas* canvas : UiLayout::RootCanvases(scene)) {
    const GameObject& root = canvas->gameObject();
    const float scale = canvas->scaleFactor();
    // A root canvas covers the screen whatever its own rectangle says.
    const Rect whole = canvas->rect();
    const UiPlacement placement{root.GetComponent<RectTransform>() != nullptr, whole.Scaled(scale),
                                scale};
    for (const auto& component : root.Components()) {
      if (!component->IsActiveAndEnabled()) continue;
      if (const auto* drawable = dynamic_cast<const UiDrawable*>(component.get())) {
        visit(root, placement, *drawable);
      }
    }
    for (const auto& child : root.Children()) WalkObject(*child, whole, scale, visit);
  }
}

// A bright frame just outside a rectangle, thick enough to find at a glance.
void AppendFocusRing(const GameObject& object, const UiPlacement& placement,
                     std::vector<UiDrawItem>& items) {
  const Rect r = placement.screenRect;
  const float t = 5.0f * placement.scaleFactor;
  const Rect sides[] = {{r.x - t, r.y - t, r.width + 2 * t, t},
                        {r.x - t, r.y + r.height, r.width + 2 * t, t},
                        {r.x - t, r.y, t, r.height},
                        {r.x + r.width, r.y, t, r.height}};
  for (const Rect& side : sides) {
    UiDrawItem item;
    item.rect = side;
    item.color = Color{1.0f, 0.84f, 0.2f, 1.0f};
    item.source = &object;
    items.push_back(item);
  }
}

}  // namespace

std::vector<Canvas*> UiLayout::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : scene.FindComponents<Canvas>()) {
    if (canvas->IsActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return roots;
}

std::vector<UiDrawItem> UiLayout::CollectDrawList(const Scene& scene) {
  std::vector<UiDrawItem> items;
  const EventSystem* events = EventSystem::Current();
  const GameObject* focus = events != nullptr ? events->keyboardFocus() : nullptr;
  const GameObject* ringed = nullptr;
  Walk(scene, [&items, focus, &ringed](const GameObject& object, const UiPlacement& placement,
                                       const UiDrawable& drawable) {
    const size_t first = items.size();
    drawable.AppendDrawItems(placement, items);
    // Fully transparent parts cost the window layer a draw and show nothing; they still catch
    // the pointer (invisible click areas are common).
    items.erase(std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(first), items.end(),
                               [](const UiDrawItem& item) { return item.color.a <= 0.0f; }),
                items.end());
    // The keyboard's focus is ringed over its widget's first drawable (drawn with it).
    if (&object == focus && ringed == nullptr && placement.hasRect) {
      AppendFocusRing(object, placement, items);
      ringed = &object;
    }
  });
  return items;
}

GameObject* UiLayout::Raycast(const Scene& scene, Vec2 screenPoint) {
  const GameObject* hit = nullptr;
  Walk(scene,
       [&](const GameObject& object, const UiPlacement& placement, const UiDrawable& drawable) {
         if (drawable.Catches(placement, screenPoint)) hit = &object;
       });
  return const_cast<GameObject*>(hit);
}

}  // namespace engine
