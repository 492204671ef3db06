#include "packages/vehicle/KeyButton.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "packages/vehicle/MobileControls.h"

namespace vehicle {

namespace {

constexpr const char* kLabelName = "KeyLabel";

engine::EnumNames<Control> ControlNames() {
  engine::EnumNames<Control> names;
  for (const KeyBinding& binding : KeyBindings::All()) {
    names.emplace_back(std::string(KeyBindings::NameOf(binding.control)), binding.control);
  }
  return names;
}

// The controls a KeyButton may carry: the ones that press a button.
// Enter (Activate) also presses a button of its own, such as a teaching prompt's "Got it",
// when no button has the keyboard's focus.
bool PressesAButton(Control control) {
  return (control >= Control::StartEngine && control <= Control::Back) ||
         control == Control::Activate;
}

// While the on-screen pedals are within reach the arrow keys and the pad drive the car; moving
// the focus with them too would leave some button focused for Enter to press by surprise.
bool Driving(engine::Scene& scene) {
  for (const MobileControls* controls : scene.FindComponents<MobileControls>()) {
    if (controls->IsActiveAndEnabled() && controls->WithinReach()) return true;
  }
  return false;
}

// Where each object is first drawn: later is on top.
std::map<const engine::GameObject*, size_t> DrawOrder(const engine::Scene& scene) {
  std::map<const engine::GameObject*, size_t> order;
  const std::vector<engine::UiDrawItem> items = engine::UiLayout::CollectDrawList(scene);
  for (size_t i = 0; i < items.size(); ++i) order.emplace(items[i].source, i);
  return order;
}

// The nearest object from `object` up that is drawn.
size_t RankOf(const std::map<const engine::GameObject*, size_t>& order,
              const engine::GameObject& object) {
  for (const engine::GameObject* at = &object; at != nullptr; at = at->parent()) {
    if (auto found = order.find(at); found != order.end()) return found->second;
  }
  return 0;
}

void PressButtonsOf(engine::Scene& scene, const std::vector<Control>& pressed) {
  std::vector<KeyButton*> candidates;
  for (KeyButton* button : scene.FindComponents<KeyButton>()) {
    if (!button->IsActiveAndEnabled()) continue;
    bool wanted = false;
    for (Control control : pressed) wanted = wanted || control == button->control;
    if (wanted && engine::EventSystem::Reachable(button->gameObject())) {
      candidates.push_back(button);
    }
  }
  if (candidates.empty()) return;
  // One press, one button: Escape pauses the run or closes the panel on top, never both.
  KeyButton* top = candidates.front();
  if (candidates.size() > 1) {
    const auto order = DrawOrder(scene);
    for (KeyButton* button : candidates) {
      if (RankOf(order, button->gameObject()) > RankOf(order, top->gameObject())) top = button;
    }
  }
  for (engine::Selectable* selectable : top->gameObject().GetComponents<engine::Selectable>()) {
    engine::Guarded(*selectable, "Submit", [selectable] { selectable->Submit(); });
  }
}

bool EditingText() {
  const engine::EventSystem* events = engine::EventSystem::Current();
  const engine::GameObject* selected =
      events != nullptr ? events->currentSelectedGameObject() : nullptr;
  if (selected == nullptr) return false;
  for (const auto& component : selected->Components()) {
    if (dynamic_cast<const engine::ITextEditHandler*>(component.get()) != nullptr) return true;
  }
  return false;
}

}  // namespace

engine::Text* KeyButton::label() const {
  for (const auto& child : gameObject().Children()) {
    if (child->Name() == kLabelName) {
      for (const auto& grand : child->Children()) {
        if (auto* text = grand->GetComponent<engine::Text>()) return text;
      }
    }
  }
  return nullptr;
}

void KeyButton::Update() {
  // Keys rebound while the button is up (from the pause's settings) show on its tag at once.
  if (labelledVersion_ == KeyBindings::Version()) return;
  labelledVersion_ = KeyBindings::Version();
  engine::Text* text = label();
  if (text == nullptr) return;
  const std::string keys = KeyBindings::KeyLabel(control);
  text->SetText(keys);
  text->gameObject().parent()->GetComponent<engine::RectTransform>()->SetSizeDelta(
      {14.0f + 13.0f * static_cast<float>(keys.size()), 30.0f});
}

void KeyButton::Start() {
  labelledVersion_ = KeyBindings::Version();
  if (!showLabel || label() != nullptr) return;
  const std::string keys = KeyBindings::KeyLabel(control);
  if (keys.empty()) return;
  // A dark tag in the top right corner, on top of the button's own picture and text.
  engine::GameObject& tag = scene().CreateObject(kLabelName, &gameObject());
  auto& tagRect = tag.AddComponent<engine::RectTransform>();
  tagRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  tagRect.SetPivot({1.0f, 1.0f});
  tagRect.SetAnchoredPosition({-4.0f, -4.0f});
  tagRect.SetSizeDelta({14.0f + 13.0f * static_cast<float>(keys.size()), 30.0f});
  auto& back = tag.AddComponent<engine::Image>();
  back.SetColor({0.04f, 0.06f, 0.1f, 0.85f});
  back.SetRaycastTarget(false);
  engine::GameObject& words = scene().CreateObject("Text", &tag);
  auto& wordsRect = words.AddComponent<engine::RectTransform>();
  wordsRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  wordsRect.SetSizeDelta({0.0f, 0.0f});
  auto& text = words.AddComponent<engine::Text>();
  text.SetText(keys);
  text.SetFontSize(20);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor({1.0f, 0.92f, 0.6f, 1.0f});
  text.SetRaycastTarget(false);
}

void KeyButton::Reflect(engine::TypeBuilder<KeyButton>& builder) {
  engine::Field(builder, "control", &KeyButton::control, ControlNames());
  engine::Field(builder, "showLabel", &KeyButton::showLabel);
}

KeyShortcuts& KeyShortcuts::Install(engine::Engine& engine) {
  if (KeyShortcuts* existing = engine.FindSystem<KeyShortcuts>()) return *existing;
  engine::EventSystem::Install(engine);
  return engine.AddSystem(std::make_unique<KeyShortcuts>());
}

void KeyShortcuts::InputPhase(engine::Scene& scene) {
  if (KeyBindings::Listening()) return;
  if (!engine::Input::anyKeyDown() || EditingText()) return;
  engine::EventSystem* events = engine::EventSystem::Current();
  if (events == nullptr) return;
  // Enter on a focused button uses it; only without a focus is it the engine's key.
  bool activated = KeyBindings::Pressed(Control::Activate) && events->SubmitFocus();
  if (engine::Engine::Current().ActiveScene() != &scene) return;
  if (KeyBindings::Pressed(Control::FocusNext)) events->FocusNext(false);
  if (KeyBindings::Pressed(Control::FocusPrevious)) events->FocusNext(true);
  if (!Driving(scene)) {
    if (KeyBindings::Pressed(Control::FocusUp)) events->MoveFocus({0.0f, 1.0f});
    if (KeyBindings::Pressed(Control::FocusDown)) events->MoveFocus({0.0f, -1.0f});
    if (KeyBindings::Pressed(Control::FocusLeft)) events->MoveFocus({-1.0f, 0.0f});
    if (KeyBindings::Pressed(Control::FocusRight)) events->MoveFocus({1.0f, 0.0f});
  }

  std::vector<Control> pressed;
  for (const KeyBinding& binding : KeyBindings::All()) {
    if (!PressesAButton(binding.control) || !KeyBindings::Pressed(binding.control)) continue;
    const bool sharesEnter = binding.keys[0] == KeyBindings::Of(Control::Activate).keys[0];
    if (activated && sharesEnter) continue;
    pressed.push_back(binding.control);
  }
  if (!pressed.empty()) PressButtonsOf(scene, pressed);
}

void KeyList::OnEnable() {
  std::string doesText;
  std::string keysText;
  std::string padText;
  for (const KeyBinding& binding : KeyBindings::All()) {
    // One line for steering: the stick does both sides.
    if (binding.control == Control::SteerRight) continue;
    const bool steer = binding.control == Control::SteerLeft;
    doesText += std::string(steer ? "Steer" : binding.does) + "\n";
    keysText += (steer ? KeyBindings::KeyLabel(Control::SteerLeft) + " " +
                             KeyBindings::KeyLabel(Control::SteerRight)
                       : KeyBindings::KeyLabel(binding.control)) +
                "\n";
    padText += KeyBindings::PadLabel(binding.control) + "\n";
  }
  if (engine::Text* text = does.TryGet()) text->SetText(doesText);
  if (engine::Text* text = keys.TryGet()) text->SetText(keysText);
  if (engine::Text* text = pad.TryGet()) text->SetText(padText);
}

void KeyList::Show() {
  gameObject().SetActive(true);
}

void KeyList::Hide() {
  gameObject().SetActive(false);
}

void KeyList::Reflect(engine::TypeBuilder<KeyList>& builder) {
  engine::Field(builder, "does", &KeyList::does);
  engine::Field(builder, "keys", &KeyList::keys);
  engine::Field(builder, "pad", &KeyList::pad);
  builder.Op("Show", &KeyList::Show).Op("Hide", &KeyList::Hide);
}

}  // namespace vehicle
