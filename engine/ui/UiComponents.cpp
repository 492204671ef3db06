/*
 * Connects the interface to the rest of the engine in two independent steps: registering the
 * component types, and installing the event system on a given engine.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Selectable is not registered itself; Slider takes in its fields through Inherit.
void RegisterUiComponents() {
  RegisterComponent<Canvas>();
  RegisterComponent<RectTransform>();
  RegisterComponent<Image>();
  RegisterComponent<Text>();
  RegisterComponent<Button>();
  RegisterComponent<Slider>();
  RegisterComponent<InputField>();
  RegisterComponent<Panel>();
}

void InstallUi(Engine& engine) {
  EventSystem::Install(engine);
}

}  // namespace engine
