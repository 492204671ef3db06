/*
 * Keeps the lists of what a scene can draw. Components add and remove themselves, and the lists
 * hold plain pointers without owning them, so a component must be removed before it is destroyed.
 * Renderers use a slot map for quick removal, while the cameras and lights are searched in order.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Order matters for cameras and lights, since MainCamera and Sun fall back on the front of the
// list; a swap as done for renderers could change which one is chosen.
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

RenderWorld::RenderWorld(Scene&) {}

void RenderWorld::Add(MeshRenderer& renderer) {
  if (rendererSlots_.count(&renderer) > 0) return;
  rendererSlots_[&renderer] = renderers_.size();
  renderers_.push_back(&renderer);
}

void RenderWorld::Remove(MeshRenderer& renderer) {
  auto found = rendererSlots_.find(&renderer);
  if (found == rendererSlots_.end()) return;
  // Swap with the last one: order among renderers does not change what is drawn, and a town
  // toggles many of them.
  const size_t slot = found->second;
  // Removing A from A, B, C moves C into slot 0 and leaves C, B.
  MeshRenderer* last = renderers_.back();
  renderers_[slot] = last;
  rendererSlots_[last] = slot;
  renderers_.pop_back();
  // The erase must come last: when the renderer removed is itself the last one, the slot
  // assignment above writes to its own entry, and erasing earlier would bring that entry back.
  rendererSlots_.erase(&renderer);
}

void RenderWorld::Add(Camera& camera) {
  AddOnce(cameras_, camera);
}

void RenderWorld::Remove(Camera& camera) {
  RemoveKeepingOrder(cameras_, camera);
}

void RenderWorld::Add(Light& light) {
  AddOnce(lights_, light);
}

void RenderWorld::Remove(Light& light) {
  RemoveKeepingOrder(lights_, light);
}

Camera* RenderWorld::MainCamera() const {
  for (Camera* camera : cameras_) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace engine
