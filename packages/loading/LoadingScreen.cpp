/*
 * Builds a full-screen panel from engine UI objects and drives its title, bar and percentage. Show
 * makes the panel when the given scene has none, resets it and switches it on; SetProgress then
 * moves the bar, and Hide only switches the root off, so the same objects serve the next Show. The
 * scene owns the objects and may destroy them, so root_ is tested before the others are used.
 */
#include "packages/loading/LoadingScreen.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace loading {

namespace {

using engine::Vec2;

const engine::Color kBackground{0.05f, 0.07f, 0.10f, 1.0f};
const engine::Color kTrack{0.20f, 0.23f, 0.28f, 1.0f};
const engine::Color kFill{0.30f, 0.75f, 0.35f, 1.0f};
const engine::Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};

// A child stretched over the box between two fractions of its parent.
engine::GameObject& AddBox(engine::GameObject& parent, const char* name, Vec2 from, Vec2 to) {
  auto& object = parent.scene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(from, to);
  rect.SetSizeDelta({0.0f, 0.0f});
  return object;
}

engine::Text& AddLabel(engine::GameObject& parent, const char* name, Vec2 from, Vec2 to,
                       int fontSize) {
  auto& text = AddBox(parent, name, from, to).AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(kLabel);
  return text;
}

}  // namespace

void LoadingScreen::Build(engine::Scene& scene) {
  auto& root = scene.CreateObject(kRootName);
  root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
  root_ = root;
  // The background catches the pointer, so nothing behind it is pressed while the scene loads.
  auto& background = AddBox(root, "Background", {0.0f, 0.0f}, {1.0f, 1.0f});
  background.AddComponent<engine::Image>().SetColor(kBackground);
  title_ = AddLabel(background, "Title", {0.0f, 0.55f}, {1.0f, 0.70f}, 64);
  auto& track = AddBox(background, "Bar", {0.2f, 0.44f}, {0.8f, 0.50f});
  track.AddComponent<engine::Image>().SetColor(kTrack);
  auto& fill = AddBox(track, "Fill", {0.0f, 0.0f}, {0.0f, 1.0f});
  fill.AddComponent<engine::Image>().SetColor(kFill);
  fill_ = fill.GetComponent<engine::RectTransform>();
  percent_ = AddLabel(background, "Percent", {0.0f, 0.32f}, {1.0f, 0.42f}, 40);
}

void LoadingScreen::Show(engine::Scene& scene, const std::string& sceneName) {
  const engine::GameObject* root = root_.TryGet();
  // A dead root or one in another scene both lead to a new panel, which replaces all four
  // references.
  if (root == nullptr || &root->scene() != &scene) Build(scene);
  title_->SetText("Loading " + sceneName);
  SetProgress(0.0f);
  // Switched on last, so a reused panel does not appear with the previous load's title or
  // percentage.
  root_->SetActive(true);
}

void LoadingScreen::Hide() {
  if (engine::GameObject* root = root_.TryGet()) root->SetActive(false);
}

void LoadingScreen::SetProgress(float progress) {
  if (!root_.IsAlive()) return;
  const float clamped = engine::Clamp01(progress);
  // The left anchor stays at 0, so this one sets the width: 0.25 fills a quarter of the track.
  fill_->SetAnchorMax({clamped, 1.0f});
  // Rounding down keeps 100% for a full bar: 0.999 reads 99%.
  percent_->SetText(std::to_string(static_cast<int>(std::floor(clamped * 100.0f))) + "%");
}

bool LoadingScreen::shown() const {
  const engine::GameObject* root = root_.TryGet();
  return root != nullptr && root->activeSelf();
}

}  // namespace loading
