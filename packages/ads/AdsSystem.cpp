#include "packages/ads/AdsSystem.h"

#include "engine/input/Input.h"

namespace ads {

AdsSystem& AdsSystem::Install(engine::Engine& engine) {
  if (AdsSystem* existing = engine.FindSystem<AdsSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<AdsSystem>(engine));
}

AdsSystem* AdsSystem::Find() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return engine == nullptr ? nullptr : engine->FindSystem<AdsSystem>();
}

void AdsSystem::Show(Slot slot, BannerShape shape) {
  state_.Show(slot, shape);
  Refresh();
}

void AdsSystem::Hide(Slot slot) {
  state_.Hide(slot);
  Refresh();
}

void AdsSystem::HideAll() {
  state_.HideAll();
  Refresh();
}

void AdsSystem::OpenInterstitial() {
  state_.OpenInterstitial();
  Refresh();
}

void AdsSystem::CloseInterstitial() {
  state_.CloseInterstitial();
  Refresh();
}

void AdsSystem::SceneLoaded(engine::Scene& scene) {
  view_.Sync(scene, state_);
}

void AdsSystem::InputPhase(engine::Scene& scene) {
  // A tip is no reason to wait: whatever the player presses, the card goes. The press itself
  // lands on the card, so it does nothing underneath.
  if (state_.interstitialOpen() && engine::Input::anyKeyDown()) state_.CloseInterstitial();
  state_.Advance(engine_.clock().unscaledDeltaTime);
  view_.Sync(scene, state_);
}

void AdsSystem::Refresh() {
  if (engine::Scene* scene = engine_.ActiveScene()) view_.Sync(*scene, state_);
}

}  // namespace ads
