#include "packages/ads/HouseAdsView.h"

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/ads/DrivingTips.h"

namespace ads {

namespace {

using engine::Vec2;

// Sizes in canvas units of the 1920 x 1080 reference screen.
constexpr Vec2 kStripSize{640.0f, 100.0f};
constexpr Vec2 kRectangleSize{480.0f, 400.0f};
constexpr float kMargin = 12.0f;

const engine::Color kPanelColor{0.08f, 0.22f, 0.42f, 0.92f};
const engine::Color kCardColor{0.04f, 0.10f, 0.20f, 0.97f};
const engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kAccentColor{1.0f, 0.80f, 0.20f, 1.0f};
constexpr Vec2 kCloseSize{120.0f, 120.0f};

// Where a slot's panel hangs: its corner (or edge middle) of the screen.
Vec2 AnchorOf(Slot slot) {
  switch (slot) {
    case Slot::Top:
      return {0.5f, 1.0f};
    case Slot::TopLeft:
      return {0.0f, 1.0f};
    case Slot::TopRight:
      return {1.0f, 1.0f};
    case Slot::BottomLeft:
      return {0.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

const char* NameOf(Slot slot) {
  switch (slot) {
    case Slot::Top:
      return "Top";
    case Slot::TopLeft:
      return "TopLeft";
    case Slot::TopRight:
      return "TopRight";
    case Slot::BottomLeft:
      return "BottomLeft";
  }
  return "Slot";
}

engine::GameObject& AddRect(engine::GameObject& parent, const char* name, Vec2 anchorMin,
                            Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
  auto& object = parent.scene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(sizeDelta);
  return object;
}

// A text filling its parent, inset by a margin.
engine::Text& AddText(engine::GameObject& parent, const char* name, int fontSize,
                      engine::TextAnchor alignment, engine::Color color) {
  auto& object = AddRect(parent, name, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                         {-2.0f * kMargin, -2.0f * kMargin});
  auto& text = object.AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetAlignment(alignment);
  text.SetColor(color);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace

bool HouseAdsView::AnythingShown(const AdsState& state) {
  if (state.interstitialOpen()) return true;
  for (Slot slot : kAllSlots) {
    if (state.At(slot)) return true;
  }
  return false;
}

bool HouseAdsView::BuiltIn(const engine::Scene& scene) const {
  const engine::GameObject* root = root_.TryGet();
  return root != nullptr && &root->scene() == &scene && !root->IsPendingDestroy();
}

void HouseAdsView::Build(engine::Scene& scene) {
  auto& root = scene.CreateObject(kRootName);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  root_ = root;

  for (Slot slot : kAllSlots) {
    const Vec2 anchor = AnchorOf(slot);
    const Vec2 inset{anchor.x == 0.0f ? kMargin : (anchor.x == 1.0f ? -kMargin : 0.0f),
                     anchor.y == 0.0f ? kMargin : -kMargin};
    auto& panel = AddRect(root, NameOf(slot), anchor, anchor, anchor, inset, kStripSize);
    panel.AddComponent<engine::Image>().SetColor(kPanelColor);
    Panel& entry = banners_[static_cast<size_t>(slot)];
    entry.object = panel;
    entry.tip = AddText(panel, "Tip", 26, engine::TextAnchor::MiddleCenter, kTextColor);
    panel.SetActive(false);
  }

  auto& card = AddRect(root, "Interstitial", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                       {0.0f, 0.0f});
  // The card catches every touch, so the game underneath cannot be played through it.
  card.AddComponent<engine::Image>().SetColor(kCardColor);
  auto& title = AddRect(card, "Title", {0.0f, 0.65f}, {1.0f, 0.85f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                        {0.0f, 0.0f});
  AddText(title, "Text", 72, engine::TextAnchor::MiddleCenter, kAccentColor).SetText("Driving tip");
  auto& body =
      AddRect(card, "Body", {0.1f, 0.3f}, {0.9f, 0.65f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  card_.object = card;
  card_.tip = AddText(body, "Text", 48, engine::TextAnchor::MiddleCenter, kTextColor);
  auto& footer = AddRect(card, "Countdown", {0.0f, 0.1f}, {1.0f, 0.25f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                         {0.0f, 0.0f});
  countdown_ = AddText(footer, "Text", 32, engine::TextAnchor::MiddleCenter, kTextColor);
  auto& close = AddRect(card, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                        {-2.0f * kMargin, -2.0f * kMargin}, kCloseSize);
  close.AddComponent<engine::Image>().SetColor(kPanelColor);
  close.AddComponent<engine::Button>().onClick.AddListener(onClose_);
  AddText(close, "Text", 64, engine::TextAnchor::MiddleCenter, kAccentColor).SetText("X");
  card.SetActive(false);
}

void HouseAdsView::Sync(engine::Scene& scene, const AdsState& state) {
  if (!BuiltIn(scene)) {
    if (!AnythingShown(state)) return;
    Build(scene);
  }
  for (Slot slot : kAllSlots) {
    const Panel& panel = banners_[static_cast<size_t>(slot)];
    const auto& banner = state.At(slot);
    panel.object->SetActive(banner.has_value());
    if (!banner) continue;
    panel.object->GetComponent<engine::RectTransform>()->SetSizeDelta(
        banner->shape == BannerShape::Strip ? kStripSize : kRectangleSize);
    panel.tip->SetText(DrivingTips::At(banner->tip));
  }
  card_.object->SetActive(state.interstitialOpen());
  if (state.interstitialOpen()) {
    card_.tip->SetText(DrivingTips::At(state.interstitialTip()));
    const int seconds = static_cast<int>(std::ceil(state.interstitialSecondsLeft() - 1e-9));
    countdown_->SetText("Any key or tap to go on (closes in " + std::to_string(seconds) + " s)");
  }
}

}  // namespace ads
