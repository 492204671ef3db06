#pragma once

#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/List.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Selections.h"
#include "game/garage/Spoiler.h"

namespace game {

// The garage of the menu scene: the showroom shows one car at a time, one button per car picks
// it, and the car's sheet of figures and its price (or "Owned") come with it. Cars, rims,
// decals and spoilers are bought with the cash behind a confirmation panel, or the player is
// told the coins are not enough. Every pick acts on the current car, `PlayerNo`, which the
// level scenes spawn; the rim and decal textures are edits of the per-car materials that the
// level scenes' cars share, so they show in play until the game is closed.
//
// Item 0 of every shop (car 0, rim 0, decal 0 = plain paint, spoiler 0) is free and always
// owned; the others are owned once their key ("car" + n, "Rim" + n, ...) holds 1.
class Garage : public engine::Behaviour, public GarageSelections {
 public:
  // The showroom models, one sheet of figures per car, and per car the materials of its
  // rims, plain paint and decal paint and the renderer of its body in the showroom.
  engine::List<engine::Ref<engine::GameObject>> Cars;
  engine::List<engine::Ref<engine::GameObject>> Specs;
  engine::List<engine::Ref<engine::Material>> Rims;
  engine::List<engine::Ref<engine::Material>> BodyColor;
  engine::List<engine::Ref<engine::Material>> BodyDecal;
  engine::List<engine::Ref<engine::MeshRenderer>> CarBody;
  engine::Ref<engine::Text> PriceText;
  engine::Ref<engine::Text> TotalCash;
  // Going on with the current car and opening its customisation: only for an owned car.
  engine::Ref<engine::GameObject> SelectButton;
  engine::Ref<engine::GameObject> CustomizeButton;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> BuySpoilerButton;
  engine::Ref<engine::GameObject> BuyDecalButton;
  engine::Ref<engine::GameObject> BuyRimButton;
  // Opens the spoiler shop; car 0 never offers spoilers.
  engine::Ref<engine::GameObject> SpoilerB;
  // The notice of all four shops that the cash is not enough.
  engine::Ref<engine::GameObject> NotEnoughCoins;
  engine::Ref<engine::GameObject> AreYouSureCar;
  engine::Ref<engine::GameObject> AreYouSureRim;
  engine::Ref<engine::GameObject> AreYouSureSpoiler;
  engine::Ref<engine::GameObject> AreYouSureDecal;
  // Per car, its button; the button's first child marks the current car.
  engine::List<engine::Ref<engine::GameObject>> CarButton;

  engine::Ref<engine::GameObject> RimBack;
  engine::Ref<engine::Text> RimPriceText;
  // The one price of every rim.
  int RimPrice = 0;
  engine::List<engine::Ref<engine::Texture>> RimsTex;
  engine::List<engine::Ref<engine::GameObject>> RimButton;
  engine::Ref<engine::Text> SpoilerPriceText;
  engine::Ref<engine::GameObject> SpoilerBack;
  engine::List<int> SpoilerPrice;
  // Per car, the spoiler set on its showroom model (empty for a car that carries none).
  engine::List<engine::Ref<Spoiler>> Spoilers;
  engine::List<engine::Ref<engine::GameObject>> SpoilerButton;
  engine::Ref<engine::GameObject> DecalBack;
  engine::Ref<engine::Text> DecalPriceText;
  engine::List<int> DecalPrice;
  engine::List<engine::Ref<engine::Texture>> Decals;
  engine::List<engine::Ref<engine::GameObject>> DecalButton;
  engine::List<int> CarPrice;

  // The item last picked in each parts shop: process-wide, never saved, not per car.
  static inline int RimNO = 0;
  static inline int DecalNO = 0;
  static inline int SpoilerNO = 0;

  // Spoilers up to this number can be bought.
  static constexpr int kLastSpoiler = 14;
  // The cars that can be bought: car 0 is free.
  static constexpr int kFirstCarForSale = 1;
  static constexpr int kLastCarForSale = 4;
  static constexpr const char* kOwned = "Owned";

  void Start() override;

  // The car shop.
  void Car(int car);
  void Select();
  void Buy();
  void Sure();

  // The rim shop.
  void ChangeRim(int rim);
  void SelectRim();
  void BuyRim();
  void SureRim();
  void BackRim();
  // The decal shop; decal 0 takes the decal off.
  void ChangeDecal(int decal);
  void SelectDecals();
  void BuyDecals();
  void SureDecals();
  void BackDecal();
  // The spoiler shop: a pick is fitted at once; leaving with one not bought fits the free one.
  void ChangeSpoiler(int spolier);
  void SelectSpoiler();
  void BuySpoiler();
  void SureSpoiler();
  void BackSpoiler();
  void Customization();

  // Paint, finish and suspension of the current car. The finish sliders edit its plain paint
  // material (0..1); the suspension sliders are saved at every change for the level's tuning
  // panel, which applies them to the car in play, and keep the same units (metres, degrees).
  engine::Ref<engine::Slider> frontSuspension;
  engine::Ref<engine::Slider> rearSuspension;
  engine::Ref<engine::Slider> frontCamber;
  engine::Ref<engine::Slider> rearCamber;
  engine::Ref<engine::Slider> Metallic;
  engine::Ref<engine::Slider> Smoothness;
  // The last value of each suspension slider: process-wide, never saved.
  static inline float fsValue = 0.0f;
  static inline float rsValue = 0.0f;
  static inline float fcValue = 0.0f;
  static inline float rcValue = 0.0f;
  // The grey every car can go back to.
  static constexpr engine::Color kDefaultPaint{205 / 255.0f, 205 / 255.0f, 205 / 255.0f, 1.0f};

  // Takes any texture off the paint; paint 0 is also the default grey, any other keeps the
  // colour.
  void ChangeColor(int color);
  void SliderMetallic();
  void SliderSmoothness();
  void FrontSuspension();
  void RearSuspension();
  void FrontCamber();
  void RearCamber();

  static void Reflect(engine::TypeBuilder<Garage>& b);

 private:
  // Item n of a shop whose owned keys start with `prefix`: item 0 always counts as owned.
  static bool Owned(const char* prefix, int n);
  // The buy check: the confirmation panel when the cash covers `price`, else the notice.
  void Offer(int price, const engine::Ref<engine::GameObject>& confirmation);
  // The confirmation: whether item n was bought now (never item 0, never twice, never into
  // debt). On a purchase the balance on screen follows.
  bool Confirm(const char* prefix, int n, int price);
  void ShowCash();
  static void MakeInteractable(const engine::Ref<engine::GameObject>& back);
  // Shows the picked spoiler with its price and buy control, and hides the set's others.
  void OfferSpoiler(bool takeBackUnbought);
  static void ReflectTuning(engine::TypeBuilder<Garage>& b);
  // Keeps a suspension slider's value and saves it under `key`.
  static void SaveTuning(const engine::Ref<engine::Slider>& slider, float& last, const char* key);
  // The spoiler models of the current car's showroom set.
  engine::List<engine::Ref<engine::GameObject>>& CurrentSpoilers();
};

}  // namespace game
