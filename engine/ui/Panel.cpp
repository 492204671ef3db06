/*
 * Switches the panel's own game object on and off, and exposes both as named operations.
 */
#include "engine/ui/Panel.h"

#include "engine/core/GameObject.h"

namespace engine {

void Panel::Show() {
  gameObject().SetActive(true);
}

void Panel::Hide() {
  gameObject().SetActive(false);
}

void Panel::Reflect(TypeBuilder<Panel>& builder) {
  builder.Op("Show", &Panel::Show).Op("Hide", &Panel::Hide);
}

}  // namespace engine
