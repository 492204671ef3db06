/*
 * Draws the advert state as interface objects in a scene. Sync is the way in: it builds the panels
 * when the scene has none and something is to be shown, copies shapes, tips and countdown from
 * AdsState, and has PlaceBanners find room for the banners among the game's own items. The panels
 * hold no advert state themselves, so each Sync that gets past the build step switches them on or
 * off afresh. The close button goes the other way, through the callback given at construction,
 * with which AdsSystem changes the state and syncs again.
 */
#include "packages/ads/HouseAdsView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "packages/ads/DrivingTips.h"

namespace ads {

namespace {

using engine::Vec2;

// Sizes in canvas units of the 1920 x 1080 reference screen: the common banner and medium
// rectangle, small enough to find room beside a game's interface.
constexpr Vec2 kStripSize{468.0f, 60.0f};
constexpr Vec2 kRectangleSize{300.0f, 250.0f};
// A game picture larger than this share of the screen is a backdrop (a panel's dim, a card),
// which a banner may lie on; anything smaller is part of the interface it must leave free.
constexpr float kBackdropShare = 0.2f;
// Screen pixels between the places a banner tries.
constexpr float kPlacementStep = 20.0f;
constexpr float kMargin = 12.0f;
constexpr int kBannerFontSize = 22;
constexpr float kBannerTextInset = 4.0f;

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

// With both anchors at one point the rectangle is pinned there and sizeDelta is its size. With the
// anchors apart it stretches with the parent and sizeDelta is added, so a negative one shrinks it.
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

// Edges that merely touch do not count: a rectangle ending at x = 100 leaves one starting there
// free.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Counts the root itself as under it. An item with no source object is under nothing, so banners
// treat it like one of the game's own.
bool Under(const engine::GameObject* object, const engine::GameObject& root) {
  for (; object != nullptr; object = object->parent()) {
    if (object == &root) return true;
  }
  return false;
}

}  // namespace

void HouseAdsView::PlaceBanners(const engine::Scene& scene) {
  // Most frames show no banner: then there is nothing to place and no need to look over the
  // whole interface for what a banner must keep clear of.
  const bool anyShown = std::any_of(banners_.begin(), banners_.end(),
                                    [](const Panel& panel) { return panel.object->activeSelf(); });
  if (!anyShown) return;
  const engine::GameObject& root = *root_;
  const auto* canvas = root.GetComponent<engine::Canvas>();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  const Vec2 screen = engine::Screen::size();
  const float screenArea = screen.x * screen.y;
  std::vector<engine::Rect> taken;
  for (const engine::UiDrawItem& item : engine::UiLayout::CollectDrawList(scene)) {
    // The view's own panels must not block their own places, and an item this faint is as good as
    // unseen.
    if (Under(item.source, root) || item.color.a < 0.05f) continue;
    // At 1920 x 1080 the limit is 414,720 square pixels: a 600 x 400 panel is kept clear, an 800 x
    // 600 one may be covered.
    if (item.rect.width * item.rect.height > kBackdropShare * screenArea) continue;
    taken.push_back(item.rect);
  }
  for (Slot slot : kAllSlots) {
    const Panel& panel = banners_[static_cast<size_t>(slot)];
    if (!panel.object->activeSelf()) continue;
    auto& rect = *panel.object->GetComponent<engine::RectTransform>();
    const Vec2 anchor = AnchorOf(slot);
    const Vec2 size = rect.sizeDelta() * scale;
    const float margin = kMargin * scale;
    // Offsets from the corner inwards, nearest first; a centred banner looks both ways.
    const bool centred = anchor.x == 0.5f;
    // How far a banner may slide sideways. A strip at Top on a 1920-pixel screen at scale 1 has
    // 0.5 * (1920 - 468) - 12 = 714 pixels to each side.
    const float freeX =
        std::max(0.0f, (centred ? 0.5f * (screen.x - size.x) : screen.x - size.x) - margin);
    // Less than half the screen height, so a banner stays near its own edge: 540 - 60 = 480 pixels
    // for a strip on a 1080-pixel screen.
    const float freeY = std::max(0.0f, 0.5f * screen.y - size.y);
    std::optional<Vec2> found;
    // Reach is the sideways and vertical offset added together, so near places come first. At
    // reach 40 the offsets tried are 40 along and 0 in, then 20 and 20, then 0 and 40.
    for (float reach = 0.0f; !found && reach <= freeX + freeY; reach += kPlacementStep) {
      for (float dy = 0.0f; !found && dy <= std::min(reach, freeY); dy += kPlacementStep) {
        const float along = reach - dy;
        if (along > freeX) continue;
        for (float side : centred ? std::vector<float>{1.0f, -1.0f} : std::vector<float>{1.0f}) {
          const float dx = along * side;
          float x = anchor.x == 0.0f   ? margin + dx
                    : anchor.x == 1.0f ? screen.x - margin - size.x - dx
                                       : 0.5f * (screen.x - size.x) + dx;
          float y = anchor.y == 0.0f ? margin + dy : screen.y - margin - size.y - dy;
          const engine::Rect place{x, y, size.x, size.y};
          bool free = true;
          for (const engine::Rect& other : taken) free = free && !Overlaps(place, other);
          if (free) {
            found = Vec2{x, y};
            break;
          }
        }
      }
    }
    if (!found) {
      // Only the panel is switched off. The state still holds the banner, so the next Sync shows
      // it and searches again.
      panel.object->SetActive(false);
      continue;
    }
    // A placed banner counts as taken, so a later slot in kAllSlots keeps clear of an earlier one.
    taken.push_back({found->x, found->y, size.x, size.y});
    // Back into canvas units, measured from the anchor as the pivot sits on it.
    const Vec2 pivotAt{found->x + anchor.x * size.x, found->y + anchor.y * size.y};
    // Top left at scale 1: a strip placed at (12, 1008) has its pivot at (12, 1068) and its anchor
    // at (0, 1080), which gives the position (12, -12).
    const Vec2 anchorAt{anchor.x * screen.x, anchor.y * screen.y};
    rect.SetAnchoredPosition((pivotAt - anchorAt) / scale);
  }
}

bool HouseAdsView::AnythingShown(const AdsState& state) {
  if (state.interstitialOpen()) return true;
  for (Slot slot : kAllSlots) {
    if (state.At(slot)) return true;
  }
  return false;
}

// False also for a root in another scene or about to be destroyed, so that Sync builds a new one
// rather than write to the old.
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
    // The anchor decides the sign, so the gap runs inwards: (-12, -12) for TopRight, (0, -12) for
    // Top.
    const Vec2 inset{anchor.x == 0.0f ? kMargin : (anchor.x == 1.0f ? -kMargin : 0.0f),
                     anchor.y == 0.0f ? kMargin : -kMargin};
    auto& panel = AddRect(root, NameOf(slot), anchor, anchor, anchor, inset, kStripSize);
    panel.AddComponent<engine::Image>().SetColor(kPanelColor);
    Panel& entry = banners_[static_cast<size_t>(slot)];
    entry.object = panel;
    // Two lines of the longest tip fit a strip, clear of its edges.
    entry.tip =
        AddText(panel, "Tip", kBannerFontSize, engine::TextAnchor::MiddleCenter, kTextColor);
    // A smaller inset than AddText gives: 60 - 8 leaves 52 units of height where 60 - 24 would
    // leave 36.
    entry.tip->gameObject().GetComponent<engine::RectTransform>()->SetSizeDelta(
        {-2.0f * kMargin, -2.0f * kBannerTextInset});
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
  // Comes after the loop, as it measures the sizes set there and may switch a panel off again.
  PlaceBanners(scene);
  card_.object->SetActive(state.interstitialOpen());
  if (state.interstitialOpen()) {
    card_.tip->SetText(DrivingTips::At(state.interstitialTip()));
    // Rounded up, so 2.4 seconds read as 3 and an open card does not show 0. The small subtraction
    // keeps a rounding speck above 2 from reading as 3, and matches the tolerance in
    // AdsState::Advance.
    const int seconds = static_cast<int>(std::ceil(state.interstitialSecondsLeft() - 1e-9));
    countdown_->SetText("Any key or tap to go on (closes in " + std::to_string(seconds) + " s)");
  }
}

}  // namespace ads
