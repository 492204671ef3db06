#pragma once

#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "packages/ads/AdsState.h"
#include "packages/ads/Slot.h"

namespace ads {

// The house panels on screen: one banner panel per slot and the full-screen tip card, on a
// canvas of their own above the game's interface. The panels are objects of the active scene
// (root "HouseAds"), made the first time anything is to be shown and made again in each new
// scene while something still is, so a tip card opened just before a scene change stays up.
class HouseAdsView {
 public:
  static constexpr const char* kRootName = "HouseAds";
  // Above every canvas the game's scenes use.
  static constexpr int kSortingOrder = 1000;

  // `onClose` runs when the player presses the tip card's close button.
  explicit HouseAdsView(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

  // Brings the panels of `scene` in line with `state`.
  void Sync(engine::Scene& scene, const AdsState& state);

 private:
  struct Panel {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Text> tip;
  };

  bool BuiltIn(const engine::Scene& scene) const;
  // Moves each shown banner along its corner's edges to the first place where it covers none
  // of the game's buttons, controls, texts or smaller pictures (its HUD); a banner with no such
  // place on the screen stays hidden.
  void PlaceBanners(const engine::Scene& scene);
  void Build(engine::Scene& scene);
  static bool AnythingShown(const AdsState& state);

  std::function<void()> onClose_;
  engine::Ref<engine::GameObject> root_;
  std::array<Panel, kAllSlots.size()> banners_;
  Panel card_;
  engine::Ref<engine::Text> countdown_;
};

}  // namespace ads
