/*
 * Runs the garage's shops for cars, rims, decals and spoilers, all acting on the car in PlayerNo.
 * A pick changes the model at once as a preview and remembers the index, then a select step sets
 * the price label and buy button from the ownership keys. Buying only opens a panel, either the
 * confirmation or the one for too few coins; the confirming step goes through Confirm, which takes
 * the coins and records ownership together. The back steps of the part shops deal with previews
 * that were not bought.
 */
#include "game/garage/Garage.h"

#include "engine/core/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/core/Cash.h"
#include "game/core/Keys.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  object->SetActive(shown);
}

void Label(const engine::Ref<engine::Text>& label, int price) {
  label->SetText(std::to_string(price));
}

}  // namespace

void Garage::Start() {
  // Only the model follows the current car at once; labels and controls wait for a pick.
  Show(Cars[PlayerNo], true);
  ShowCash();
}

bool Garage::Owned(const char* prefix, int n) {
  // Item 0 of each family is free and needs no key. Any other item is owned only when its key
  // holds exactly 1, for example "car3" for car 3.
  return n == 0 || engine::Prefs::GetInt(keys::Family(prefix, n)) == 1;
}

void Garage::Offer(int price, const engine::Ref<engine::GameObject>& confirmation) {
  // This check only chooses the panel and takes nothing. Cash::Purchase tests the price again at
  // confirmation, because the cash may have changed while the panel was open.
  Show(Cash::CanAfford(price) ? confirmation : NotEnoughCoins, true);
}

bool Garage::Confirm(const char* prefix, int n, int price) {
  // Item 0 is refused before the store is touched. False also covers an item already owned and a
  // price the cash no longer covers, so callers return on it and leave their controls unchanged.
  if (n == 0 || !Cash::Purchase(price, keys::Family(prefix, n))) return false;
  ShowCash();
  return true;
}

void Garage::ShowCash() {
  TotalCash->SetText(std::to_string(Cash::Get()));
}

void Garage::MakeInteractable(const engine::Ref<engine::GameObject>& back) {
  back->GetComponent<engine::Button>()->SetInteractable(true);
}

// The car shop.

void Garage::Car(int car) {
  // CarButton runs parallel to Cars: it needs an entry for each car, and each button needs a child
  // 0, which serves as the mark of the picked car.
  for (int i = 0; i < Cars.Count(); ++i) {
    Show(Cars[i], i == car);
    CarButton[i]->GetChild(0).SetActive(i == car);
  }
  // Owned or not: a car on show is the current car.
  PlayerNo = car;
  Select();
}

void Garage::Select() {
  // Hidden first and shown again below only for an unowned current car, so the button stays hidden
  // if PlayerNo matches no entry.
  Show(BuyButton, false);
  for (int i = 0; i < Cars.Count(); ++i) {
    const bool current = i == PlayerNo;
    Show(Cars[i], current);
    Show(Specs[i], current);
    // Specs and CarPrice share the index of Cars. Only the current car goes on to set the label
    // and buttons; the others are just hidden.
    if (!current) continue;
    const bool owned = Owned(keys::kCar, i);
    if (owned) {
      PriceText->SetText(kOwned);
    } else {
      Label(PriceText, CarPrice[i]);
    }
    // Select and customize appear together for an owned car and buy appears for an unowned one, so
    // the two groups are never offered at once.
    Show(SelectButton, owned);
    Show(CustomizeButton, owned);
    Show(BuyButton, !owned);
  }
}

void Garage::Buy() {
  const int n = PlayerNo;
  // A car outside the range for sale opens no panel, and its price is not looked up.
  if (n < kFirstCarForSale || n > kLastCarForSale) return;
  Offer(CarPrice[n], AreYouSureCar);
}

void Garage::Sure() {
  const int n = PlayerNo;
  // The car is read from PlayerNo again, so the purchase is for the car current at this press.
  // CarPrice is indexed before Confirm can refuse car 0, so the list needs an entry for that car
  // as well.
  if (!Confirm(keys::kCar, n, CarPrice[n])) return;
  PriceText->SetText(kOwned);
  Show(BuyButton, false);
  Show(SelectButton, true);
  Show(CustomizeButton, true);
}

// The rim shop.

void Garage::ChangeRim(int rim) {
  RimNO = rim;
  // The texture goes on before ownership is known, as a preview. `rim` must be a valid index of
  // RimsTex, since it is used here ahead of the range test in SelectRim.
  Rims[PlayerNo]->SetMainTexture(RimsTex[rim]);
  SelectRim();
}

void Garage::SelectRim() {
  Show(BuyRimButton, false);
  if (RimNO < 0 || RimNO >= RimsTex.Count()) return;
  if (Owned(keys::kRim, RimNO)) {
    RimPriceText->SetText(kOwned);
  } else {
    Show(BuyRimButton, true);
    // All rims share one price, unlike decals and spoilers, which are priced per item.
    Label(RimPriceText, RimPrice);
  }
}

void Garage::BuyRim() {
  Offer(RimPrice, AreYouSureRim);
}

void Garage::SureRim() {
  if (!Confirm(keys::kRim, RimNO, RimPrice)) return;
  // Reached only after a successful purchase, so a refused one leaves the back control in the
  // state it had.
  MakeInteractable(RimBack);
  Show(BuyRimButton, false);
}

void Garage::BackRim() {
  // Only an unbought rim is taken off again; an owned one, rim 0 included, stays on the car.
  if (RimNO < 0 || RimNO >= RimsTex.Count() || Owned(keys::kRim, RimNO)) return;
  // The default rim goes back on, not whichever rim was there before the preview.
  Rims[PlayerNo]->SetMainTexture(RimsTex[0]);
}

// The decal shop.

void Garage::ChangeDecal(int decal) {
  if (decal == 0) {
    // The decal comes off; the shop's label and buy control stay with the decal last picked.
    engine::Prefs::SetInt(keys::kDecal, 0);
    CarBody[PlayerNo]->SetSharedMaterial(BodyColor[PlayerNo]);
    return;
  }
  DecalNO = decal;
  CarBody[PlayerNo]->SetSharedMaterial(BodyDecal[PlayerNo]);
  // The texture is set on this car's decal material itself, so it shows wherever that material is
  // used, and the previous decal's texture is replaced.
  BodyDecal[PlayerNo]->SetMainTexture(Decals[decal]);
  SelectDecals();
}

void Garage::SelectDecals() {
  Show(BuyDecalButton, false);
  // An index outside the list leaves the buy button hidden and the stored decal flag and label
  // untouched.
  if (DecalNO < 0 || DecalNO >= Decals.Count()) return;
  const bool owned = Owned(keys::kDecals, DecalNO);
  // The car wears its decal in play only once the decal is its own.
  engine::Prefs::SetInt(keys::kDecal, owned ? 1 : 0);
  if (owned) {
    DecalPriceText->SetText(kOwned);
  } else {
    Show(BuyDecalButton, true);
    Label(DecalPriceText, DecalPrice[DecalNO]);
  }
}

void Garage::BuyDecals() {
  Offer(DecalPrice[DecalNO], AreYouSureDecal);
}

void Garage::SureDecals() {
  if (!Confirm(keys::kDecals, DecalNO, DecalPrice[DecalNO])) return;
  MakeInteractable(DecalBack);
  Show(BuyDecalButton, false);
}

void Garage::BackDecal() {
  if (DecalNO < 0 || DecalNO >= Decals.Count()) return;
  if (engine::Prefs::GetInt(keys::kDecal) == 1) {
    Show(BuyDecalButton, false);
  } else {
    CarBody[PlayerNo]->SetSharedMaterial(BodyColor[PlayerNo]);
    engine::Prefs::SetInt(keys::kDecal, 0);
  }
  // Written on both paths: it ties the decal flag to this car, and BodyMaterial compares it with
  // the current car before using the decal material.
  engine::Prefs::SetInt(keys::kPlayer, PlayerNo);
}

// The spoiler shop.

engine::List<engine::Ref<engine::GameObject>>& Garage::CurrentSpoilers() {
  // Returns the current car's own list by reference, so the result depends on PlayerNo at the time
  // of the call.
  return Spoilers[PlayerNo]->spoilers;
}

void Garage::ChangeSpoiler(int spolier) {
  SpoilerNO = spolier;
  auto& set = CurrentSpoilers();
  // Shows the picked entry and hides the rest. If `spolier` lies outside the set, all of them are
  // hidden and nothing is saved.
  for (int i = 0; i < set.Count(); ++i) {
    Show(set[i], i == spolier);
    // Saved at once, bought or not: the level's car shows the last pick.
    if (i == spolier) engine::Prefs::SetInt(keys::kSpoilerNo, SpoilerNO);
  }
  SelectSpoiler();
}

void Garage::SelectSpoiler() {
  Show(BuySpoilerButton, false);
  // With false an unbought spoiler stays on the car as a preview; BackSpoiler passes true to take
  // it off.
  OfferSpoiler(false);
}

void Garage::OfferSpoiler(bool takeBackUnbought) {
  auto& set = CurrentSpoilers();
  for (int i = 0; i < set.Count(); ++i) {
    if (i != SpoilerNO) {
      Show(set[i], false);
      continue;
    }
    Show(Spoiler::instance->spoilers[i], true);
    const bool owned = Owned(keys::kSpoiler, i);
    if (!owned) {
      Label(SpoilerPriceText, SpoilerPrice[i]);
      if (takeBackUnbought) {
        // Leaving the shop, an unbought spoiler leaves the showroom car and the car in play
        // gets the free default, as the rims do; the offer stays.
        Show(set[i], false);
        // The loop has already passed entry 0 and hidden it, so showing it here lasts: later
        // rounds touch only higher entries. Entry 0 counts as owned and never reaches this branch
        // itself, so the line above cannot hide the default.
        Show(set[0], true);
        engine::Prefs::SetInt(keys::kSpoilerNo, 0);
      }
    }
    Show(BuySpoilerButton, !owned);
  }
}

void Garage::BuySpoiler() {
  // Keeps the price lookup within the spoilers for sale. Index 0 passes here, but Confirm refuses
  // it later.
  if (SpoilerNO < 0 || SpoilerNO > kLastSpoiler) return;
  Offer(SpoilerPrice[SpoilerNO], AreYouSureSpoiler);
}

void Garage::SureSpoiler() {
  if (!Confirm(keys::kSpoiler, SpoilerNO, SpoilerPrice[SpoilerNO])) return;
  MakeInteractable(SpoilerBack);
  Show(BuySpoilerButton, false);
  SpoilerPriceText->SetText(kOwned);
}

void Garage::BackSpoiler() {
  OfferSpoiler(true);
}

void Garage::Customization() {
  // The control stays hidden for car 0 and is shown for the other cars.
  Show(SpoilerB, PlayerNo != 0);
}

void Garage::Reflect(engine::TypeBuilder<Garage>& b) {
  // Fields and operations are published under strings that are separate from the member names, so
  // renaming a member does not change its string. Data that refers to a string depends on it
  // staying the same.
  engine::Field(b, "Cars", &Garage::Cars);
  engine::Field(b, "Specs", &Garage::Specs);
  engine::Field(b, "Rims", &Garage::Rims);
  engine::Field(b, "BodyColor", &Garage::BodyColor);
  engine::Field(b, "BodyDecal", &Garage::BodyDecal);
  engine::Field(b, "CarBody", &Garage::CarBody);
  engine::Field(b, "PriceText", &Garage::PriceText);
  engine::Field(b, "TotalCash", &Garage::TotalCash);
  engine::Field(b, "SelectButton", &Garage::SelectButton);
  engine::Field(b, "CustomizeButton", &Garage::CustomizeButton);
  engine::Field(b, "BuyButton", &Garage::BuyButton);
  engine::Field(b, "BuySpoilerButton", &Garage::BuySpoilerButton);
  engine::Field(b, "BuyDecalButton", &Garage::BuyDecalButton);
  engine::Field(b, "BuyRimButton", &Garage::BuyRimButton);
  engine::Field(b, "SpoilerB", &Garage::SpoilerB);
  engine::Field(b, "NotEnoughCoins", &Garage::NotEnoughCoins);
  engine::Field(b, "AreYouSureCar", &Garage::AreYouSureCar);
  engine::Field(b, "AreYouSureRim", &Garage::AreYouSureRim);
  engine::Field(b, "AreYouSureSpoiler", &Garage::AreYouSureSpoiler);
  engine::Field(b, "AreYouSureDecal", &Garage::AreYouSureDecal);
  engine::Field(b, "CarButton", &Garage::CarButton);
  engine::Field(b, "RimBack", &Garage::RimBack);
  engine::Field(b, "RimPriceText", &Garage::RimPriceText);
  engine::Field(b, "RimPrice", &Garage::RimPrice);
  engine::Field(b, "RimsTex", &Garage::RimsTex);
  engine::Field(b, "RimButton", &Garage::RimButton);
  engine::Field(b, "SpoilerPriceText", &Garage::SpoilerPriceText);
  engine::Field(b, "SpoilerBack", &Garage::SpoilerBack);
  engine::Field(b, "SpoilerPrice", &Garage::SpoilerPrice);
  engine::Field(b, "Spoilers", &Garage::Spoilers);
  engine::Field(b, "SpoilerButton", &Garage::SpoilerButton);
  engine::Field(b, "DecalBack", &Garage::DecalBack);
  engine::Field(b, "DecalPriceText", &Garage::DecalPriceText);
  engine::Field(b, "DecalPrice", &Garage::DecalPrice);
  engine::Field(b, "Decals", &Garage::Decals);
  engine::Field(b, "DecalButton", &Garage::DecalButton);
  engine::Field(b, "CarPrice", &Garage::CarPrice);
  b.Op("Car", &Garage::Car)
      .Op("Select", &Garage::Select)
      .Op("Buy", &Garage::Buy)
      .Op("Sure", &Garage::Sure)
      .Op("ChangeRim", &Garage::ChangeRim)
      .Op("SelectRim", &Garage::SelectRim)
      .Op("BuyRim", &Garage::BuyRim)
      .Op("SureRim", &Garage::SureRim)
      .Op("BackRim", &Garage::BackRim)
      .Op("ChangeDecal", &Garage::ChangeDecal)
      .Op("SelectDecals", &Garage::SelectDecals)
      .Op("BuyDecals", &Garage::BuyDecals)
      .Op("SureDecals", &Garage::SureDecals)
      .Op("BackDecal", &Garage::BackDecal)
      .Op("ChangeSpoiler", &Garage::ChangeSpoiler)
      .Op("SelectSpoiler", &Garage::SelectSpoiler)
      .Op("BuySpoiler", &Garage::BuySpoiler)
      .Op("SureSpoiler", &Garage::SureSpoiler)
      .Op("BackSpoiler", &Garage::BackSpoiler)
      .Op("Customization", &Garage::Customization);
  ReflectTuning(b);
}

}  // namespace game
