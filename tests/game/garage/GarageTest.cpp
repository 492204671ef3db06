/*
 * Plays the garage as a player would, in the shipped menu scene: buying and picking cars, rims,
 * decals and spoilers, reading the figures sheet and leaving panels. A test opens the garage,
 * seeds coins and owned items through Prefs, then presses buttons by path or calls Garage
 * directly, and reads labels, visibility, materials and saved keys. Saved keys hold what is owned,
 * while static members such as PlayerNo and RimNO hold the current picks, so the two can differ.
 * Prices are mostly read from the loaded Garage, so the tests follow the scene's own numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/input/Screen.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/garage/SpecBars.h"
#include "game/garage/Spoiler.h"
#include "packages/vehicle/KeyButton.h"
#include "tests/game/garage/GarageFixture.h"

namespace game::testing {
namespace {

using GarageShop = GarageFixture;

TEST_F(GarageShop, AFreshStoreShowsCarZeroOwnedWithNoCoinsOnceACarIsPicked) {
  OpenGarage();
  EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), "0");
  EXPECT_TRUE(Shown("Showroom/Car0"));
  // The labels and controls follow the current car only from the first pick on.
  EXPECT_EQ(TextIn("Price"), "");
  // Picking the car that is already showing still refreshes the labels. Car 0 reads as owned
  // although the test never grants it.
  PressIn("Cars/Car0");
  EXPECT_EQ(TextIn("Price"), "Owned");
  EXPECT_TRUE(ShownIn("Select"));
  EXPECT_TRUE(ShownIn("Customize"));
  EXPECT_FALSE(ShownIn("Buy"));
  EXPECT_TRUE(ShownIn("Specs/Spec0"));
  EXPECT_TRUE(ShownIn("Cars/Car0/Highlight"));
}

TEST_F(GarageShop, PickingACarNotOwnedMakesItTheCurrentCarAtOnce) {
  OpenGarage();
  PressIn("Cars/Car3");
  // The current car changes on the pick alone, before any purchase.
  EXPECT_EQ(Garage::PlayerNo, 3);
  EXPECT_EQ(TextIn("Price"), std::to_string(garage_->CarPrice[3]));
  EXPECT_TRUE(ShownIn("Buy"));
  EXPECT_FALSE(ShownIn("Select"));
  EXPECT_FALSE(ShownIn("Customize"));
  // The loop covers the other cars too, so the model, sheet and highlight of the car shown before
  // must have been switched off.
  for (int car = 0; car < 5; ++car) {
    SCOPED_TRACE(car);
    const std::string n = std::to_string(car);
    EXPECT_EQ(Shown("Showroom/Car" + n), car == 3);
    EXPECT_EQ(ShownIn("Specs/Spec" + n), car == 3);
    EXPECT_EQ(ShownIn("Cars/Car" + n + "/Highlight"), car == 3);
  }
}

struct CarPurchase {
  const char* name;
  int car;
  // Coins beyond the car's price (negative: short of it).
  int spare;
  // Decides which of the two dialogs must open, and whether the test goes on to confirm.
  bool affordable;
};

void PrintTo(const CarPurchase& c, std::ostream* os) {
  *os << c.name;
}

class GarageCarPurchase : public GarageFixture,
                          public ::testing::WithParamInterface<CarPurchase> {};

TEST_P(GarageCarPurchase, BuysWhenTheCashCoversThePriceElseSaysTheCoinsAreNotEnough) {
  const CarPurchase& c = GetParam();
  OpenGarage();
  const int price = garage_->CarPrice[c.car];
  // This changes just the store, so the amount on screen is out of date until the purchase
  // refreshes it, which is checked further down.
  SetCash(price + c.spare);
  PressIn("Cars/Car" + std::to_string(c.car));
  PressIn("Buy");
  EXPECT_EQ(ShownIn("AreYouSureCar"), c.affordable);
  EXPECT_EQ(ShownIn("NotEnoughCoins"), !c.affordable);
  // Asking takes nothing.
  EXPECT_EQ(Cash(), price + c.spare);
  // A refusal must leave the car on offer: the dialog closes, the key stays 0 and the price label
  // still shows the number.
  if (!c.affordable) {
    PressIn("NotEnoughCoins/Box/Ok");
    EXPECT_FALSE(ShownIn("NotEnoughCoins"));
    EXPECT_EQ(Pref("car" + std::to_string(c.car)), 0);
    EXPECT_EQ(TextIn("Price"), std::to_string(price));
    return;
  }
  PressIn("AreYouSureCar/Box/Yes");
  EXPECT_FALSE(ShownIn("AreYouSureCar"));
  // The price has been taken exactly once: a balance of price + 750 ends at 750, and the exact
  // price ends at 0.
  EXPECT_EQ(Cash(), c.spare);
  EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), std::to_string(c.spare));
  EXPECT_EQ(Pref("car" + std::to_string(c.car)), 1);
  EXPECT_EQ(TextIn("Price"), "Owned");
  EXPECT_TRUE(ShownIn("Select"));
  EXPECT_FALSE(ShownIn("Buy"));
}

INSTANTIATE_TEST_SUITE_P(Balances, GarageCarPurchase,
                         ::testing::Values(CarPurchase{"ExactlyThePrice", 1, 0, true},
                                           CarPurchase{"OneCoinShort", 1, -1, false},
                                           CarPurchase{"WellAbove", 4, 750, true},
                                           CarPurchase{"InDebt", 2, -99999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageShop, BuyOnTheFreeCarDoesNothing) {
  OpenGarage();
  SetCash(1000000);
  PressIn("Cars/Car0");
  // Called directly because the Buy button is hidden for an owned car. With a million coins,
  // neither dialog has a reason to open.
  garage_->Buy();
  EXPECT_FALSE(ShownIn("AreYouSureCar"));
  EXPECT_FALSE(ShownIn("NotEnoughCoins"));
  EXPECT_EQ(Cash(), 1000000);
}

// One shop's purchase: what the player picks, and the shop's buy and confirm.
struct Confirmation {
  const char* name;
  // The steps take the garage as an argument because the table of cases is made before a scene is
  // loaded.
  std::function<void(Garage&)> pick;
  std::function<void(Garage&)> buy;
  std::function<void(Garage&)> sure;
  // The saved key that must turn to 1 when the purchase goes through.
  std::string ownedKey;
  // Read from the loaded garage when the test runs, so the table holds no copies of prices.
  std::function<int(const Garage&)> price;
};

void PrintTo(const Confirmation& c, std::ostream* os) {
  *os << c.name;
}

class GarageConfirmation : public GarageFixture,
                           public ::testing::WithParamInterface<Confirmation> {};

TEST_P(GarageConfirmation, AConfirmationLeftOpenChargesOnce) {
  const Confirmation& c = GetParam();
  OpenGarage();
  const int price = c.price(*garage_);
  // Enough for two purchases with 5 left over, so a shortage of coins cannot be what stops the
  // second one. Charging twice would leave 5 instead of price + 5.
  SetCash(2 * price + 5);
  c.pick(*garage_);
  c.buy(*garage_);
  c.sure(*garage_);
  c.sure(*garage_);
  EXPECT_EQ(Cash(), price + 5);
  EXPECT_EQ(Pref(c.ownedKey), 1);
}

TEST_P(GarageConfirmation, AConfirmationAfterTheCashRanShortChangesNothing) {
  const Confirmation& c = GetParam();
  OpenGarage();
  const int price = c.price(*garage_);
  // Just enough for the question to open; the balance is then lowered by one before the answer.
  SetCash(price);
  c.pick(*garage_);
  c.buy(*garage_);
  // The coins went elsewhere while the confirmation stood open.
  SetCash(price - 1);
  c.sure(*garage_);
  EXPECT_EQ(Cash(), price - 1);
  EXPECT_EQ(Pref(c.ownedKey), 0);
  // The panel still shows the 0 from when the garage opened: SetCash does not touch the label, and
  // a refused confirmation does not refresh it.
  EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), "0");
}

// One row per shop, all calling the Garage methods without opening the shop panels, so the rule on
// charging is tested apart from the buttons.
INSTANTIATE_TEST_SUITE_P(
    Shops, GarageConfirmation,
    ::testing::Values(Confirmation{"Car", [](Garage& g) { g.Car(2); }, [](Garage& g) { g.Buy(); },
                                   [](Garage& g) { g.Sure(); }, "car2",
                                   [](const Garage& g) { return g.CarPrice[2]; }},
                      Confirmation{"Rim", [](Garage& g) { g.ChangeRim(3); },
                                   [](Garage& g) { g.BuyRim(); }, [](Garage& g) { g.SureRim(); },
                                   "Rim3", [](const Garage& g) { return g.RimPrice; }},
                      Confirmation{"Decal", [](Garage& g) { g.ChangeDecal(2); },
                                   [](Garage& g) { g.BuyDecals(); },
                                   [](Garage& g) { g.SureDecals(); }, "Decals2",
                                   [](const Garage& g) { return g.DecalPrice[2]; }},
                      Confirmation{"Spoiler",
                                   [](Garage& g) {
                                     // Car 0 has no spoilers on offer, so another car is picked
                                     // first. It need not be owned for this purchase to go
                                     // through.
                                     g.Car(1);
                                     g.ChangeSpoiler(4);
                                   },
                                   [](Garage& g) { g.BuySpoiler(); },
                                   [](Garage& g) { g.SureSpoiler(); }, "spoiler4",
                                   [](const Garage& g) { return g.SpoilerPrice[4]; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageShop, BoughtCarsStayOwnedAfterARestartWhileTheCurrentCarIsCarZeroAgain) {
  // Written before the garage opens, as if the car had been bought in an earlier run.
  engine::Prefs::SetInt("car2", 1);
  // A launch: the current car is car 0, whatever was picked in the last run.
  OpenGarage();
  EXPECT_TRUE(Shown("Showroom/Car0"));
  EXPECT_FALSE(Shown("Showroom/Car2"));
  PressIn("Cars/Car2");
  EXPECT_EQ(TextIn("Price"), "Owned");
  EXPECT_TRUE(ShownIn("Select"));
  // Within one run the pick survives the trip to a level and back.
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  engine_.Frame(kFrame);
  // The second load finds the static pick still at 2, whereas the first load above began at car 0.
  EXPECT_TRUE(Shown("Showroom/Car2"));
  EXPECT_FALSE(Shown("Showroom/Car0"));
}

TEST_F(GarageShop, BackAfterPreviewingARimNotOwnedPutsTheDefaultRimOn) {
  engine::Prefs::SetInt("Rim2", 1);
  OpenGarage();
  PressIn("Cars/Car1");
  // Granted after the first pick, so the car is picked again to refresh the panel and bring up
  // Customize.
  engine::Prefs::SetInt("car1", 1);
  PressIn("Cars/Car1");
  PressIn("Customize");
  PressIn("Customization/Box/Rims");
  PressIn("RimShop/Box/Item2");
  // Rims is indexed by car and RimsTex by rim. The reference keeps pointing at car 1's rim
  // material while its texture is swapped underneath.
  const engine::Material& rims = *garage_->Rims[1];
  EXPECT_EQ(rims.mainTexture().TryGet(), garage_->RimsTex[2].TryGet());
  EXPECT_EQ(TextIn("RimShop/Box/Price"), "Owned");
  PressIn("RimShop/Box/Item4");
  EXPECT_EQ(rims.mainTexture().TryGet(), garage_->RimsTex[4].TryGet());
  EXPECT_EQ(TextIn("RimShop/Box/Price"), std::to_string(garage_->RimPrice));
  EXPECT_TRUE(ShownIn("RimShop/Box/Buy"));
  PressIn("RimShop/Box/Back");
  // Not the owned rim that was on before the preview: the default one.
  EXPECT_EQ(rims.mainTexture().TryGet(), garage_->RimsTex[0].TryGet());
  // The pick stays at 4 although the wheels wear rim 0 again: what is on offer and what is fitted
  // are separate.
  EXPECT_EQ(Garage::RimNO, 4);
  EXPECT_TRUE(ShownIn("Customization"));
}

struct PartPurchase {
  const char* name;
  // A stem from which three paths are made: Rim gives Customization/Box/Rims, RimShop/Box/ and
  // AreYouSureRim/Box/Yes.
  const char* shop;
  const char* item;
};

void PrintTo(const PartPurchase& c, std::ostream* os) {
  *os << c.name;
}

class GaragePartPurchase : public GarageFixture,
                           public ::testing::WithParamInterface<PartPurchase> {};

// Goes through the real buttons from picking the car to answering Yes, so the wiring of each shop
// in the scene is tested as well as the purchase.
TEST_P(GaragePartPurchase, ConfirmingAPartInTheShopShowsItOwned) {
  const PartPurchase& c = GetParam();
  OpenGarage();
  SetCash(100000);
  engine::Prefs::SetInt("car1", 1);
  PressIn("Cars/Car1");
  PressIn("Customize");
  PressIn(std::string("Customization/Box/") + c.shop + "s");
  const std::string shop = std::string(c.shop) + "Shop/Box/";
  PressIn(shop + c.item);
  // If the part is not on offer the test stops here, since the presses that follow would mean
  // nothing.
  ASSERT_TRUE(ShownIn(shop + "Buy"));
  PressIn(shop + "Buy");
  PressIn(std::string("AreYouSure") + c.shop + "/Box/Yes");
  EXPECT_EQ(TextIn(shop + "Price"), "Owned");
  EXPECT_FALSE(ShownIn(shop + "Buy"));
  // Any drop will do here; the exact charge is checked by the confirmation tests.
  EXPECT_LT(Cash(), 100000);
  EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), std::to_string(Cash()));
}

INSTANTIATE_TEST_SUITE_P(Shops, GaragePartPurchase,
                         ::testing::Values(PartPurchase{"Rim", "Rim", "Item5"},
                                           PartPurchase{"Decal", "Decal", "Item3"},
                                           PartPurchase{"Spoiler", "Spoiler", "Item6"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Confirming hides the Buy button at once but leaves the price text alone. SelectRim is what
// rewrites it as Owned, so code that skips that refresh would show a stale price.
TEST_F(GarageShop, ConfirmingARimLeavesItsPriceUntilTheShopRefreshes) {
  OpenGarage();
  SetCash(5000);
  garage_->ChangeRim(1);
  garage_->BuyRim();
  garage_->SureRim();
  EXPECT_EQ(TextIn("RimShop/Box/Price"), std::to_string(garage_->RimPrice));
  // Reads the button's own flag because the shop was not opened in this test, so a check of
  // on-screen visibility would say little about the button.
  EXPECT_FALSE(Object(std::string(kPanel) + "RimShop/Box/Buy").activeSelf());
  garage_->SelectRim();
  EXPECT_EQ(TextIn("RimShop/Box/Price"), "Owned");
}

TEST_F(GarageShop, ASpoilerPickedButNotBoughtLeavesTheCarOnBackAndStaysOnOffer) {
  OpenGarage();
  // Granted before the pick, so a single press shows the car as owned and Customize becomes
  // available.
  engine::Prefs::SetInt("car1", 1);
  PressIn("Cars/Car1");
  PressIn("Customize");
  ASSERT_TRUE(ShownIn("Customization/Box/Spoilers"));
  PressIn("Customization/Box/Spoilers");
  PressIn("SpoilerShop/Box/Item3");
  EXPECT_TRUE(Shown("Showroom/Car1/Spoilers/Spoiler3"));
  EXPECT_FALSE(Shown("Showroom/Car1/Spoilers/Spoiler0"));
  // Saved at once, bought or not.
  EXPECT_EQ(Pref("SpoilerNo"), 3);
  EXPECT_EQ(TextIn("SpoilerShop/Box/Price"), std::to_string(garage_->SpoilerPrice[3]));
  PressIn("SpoilerShop/Box/Back");
  // Checks the model's own flag, so a hidden parent cannot make this pass.
  EXPECT_FALSE(Object("Showroom/Car1/Spoilers/Spoiler3").activeSelf());
  EXPECT_TRUE(Object(std::string(kPanel) + "SpoilerShop/Box/Buy").activeSelf());
  // Not fitted for free: the car in play gets the default spoiler.
  EXPECT_EQ(Pref("SpoilerNo"), 0);
  // Two numbers part ways here: the saved SpoilerNo returns to 0 for the car in play, while the
  // static SpoilerNO stays at 3 for the shop's offer.
  EXPECT_EQ(Garage::SpoilerNO, 3);
}

TEST_F(GarageShop, TheFreeCarOffersNoSpoilers) {
  OpenGarage();
  engine::Prefs::SetInt("car1", 1);
  // Car 1 comes first so that the Spoilers button has been shown once; for car 0 it must then be
  // taken away again, not merely start hidden.
  for (int car : {1, 0}) {
    SCOPED_TRACE(car);
    PressIn("Cars/Car" + std::to_string(car));
    PressIn("Customize");
    EXPECT_EQ(ShownIn("Customization/Box/Spoilers"), car != 0);
    // Closes the customization panel so the next round can press a car button.
    PressIn("Customization/Box/Done");
  }
}

TEST_F(GarageShop, ADecalKeptThroughBackBelongsToTheCarItWasChosenOn) {
  OpenGarage();
  // Owning the decal is what lets it stay on through Back; the decal tried later in this test is
  // not owned.
  engine::Prefs::SetInt("Decals2", 1);
  engine::Prefs::SetInt("car1", 1);
  PressIn("Cars/Car1");
  PressIn("Customize");
  PressIn("Customization/Box/Decals");
  PressIn("DecalShop/Box/Item2");
  // BodyDecal and BodyColor are indexed by car, Decals by decal. The body switches to car 1's
  // decal material, and that material receives picture 2.
  EXPECT_EQ(BodyOf(1), garage_->BodyDecal[1].TryGet());
  EXPECT_EQ(garage_->BodyDecal[1]->mainTexture().TryGet(), garage_->Decals[2].TryGet());
  EXPECT_EQ(TextIn("DecalShop/Box/Price"), "Owned");
  EXPECT_EQ(Pref("decal"), 1);
  PressIn("DecalShop/Box/Back");
  // Back records which car the decal belongs to. A car in play compares this number with its own
  // before wearing the decal.
  EXPECT_EQ(Pref("player"), 1);
  EXPECT_EQ(BodyOf(1), garage_->BodyDecal[1].TryGet());
  // An unowned decal left through Back goes again, and takes the car's decal with it.
  PressIn("Customization/Box/Decals");
  PressIn("DecalShop/Box/Item5");
  // Already 0 during the preview, before Back is pressed, so a decal that is merely being tried is
  // not saved as worn.
  EXPECT_EQ(Pref("decal"), 0);
  PressIn("DecalShop/Box/Back");
  EXPECT_EQ(BodyOf(1), garage_->BodyColor[1].TryGet());
  EXPECT_EQ(Pref("decal"), 0);
}

TEST_F(GarageShop, NoDecalTakesTheDecalOffButLeavesTheLastPickOnOffer) {
  OpenGarage();
  garage_->ChangeDecal(4);
  const std::string price = TextIn("DecalShop/Box/Price");
  // Index 0 means no decal. It changes the body but not the pick, so DecalNO and the price label
  // still belong to decal 4.
  garage_->ChangeDecal(0);
  EXPECT_EQ(BodyOf(0), garage_->BodyColor[0].TryGet());
  EXPECT_EQ(Garage::DecalNO, 4);
  EXPECT_EQ(TextIn("DecalShop/Box/Price"), price);
  // With no coins, the attempt to buy must end in the refusal, which shows that decal 4 is still
  // what Buy acts on.
  SetCash(0);
  garage_->BuyDecals();
  EXPECT_TRUE(Object(std::string(kPanel) + "NotEnoughCoins").activeSelf());
}

struct SpecFigures {
  int car;
  const char* power;
  const char* mass;
  const char* topSpeed;
};

void PrintTo(const SpecFigures& c, std::ostream* os) {
  *os << "car " << c.car;
}

class GarageSpecs : public GarageFixture, public ::testing::WithParamInterface<SpecFigures> {};

// The bar is compared with the number at the front of the label: std::stof reads 138 from "138 kW"
// and stops at the space. A label and bar fed from different figures would fail.
TEST_P(GarageSpecs, TheFiguresSheetShowsWhatTheCarDrivesWith) {
  const SpecFigures& c = GetParam();
  OpenGarage();
  PressIn("Cars/Car" + std::to_string(c.car));
  const std::string panel = "Specs/Spec" + std::to_string(c.car) + "/";
  EXPECT_EQ(TextIn(panel + "PowerValue"), c.power);
  EXPECT_EQ(TextIn(panel + "MassValue"), c.mass);
  EXPECT_EQ(TextIn(panel + "TopSpeedValue"), c.topSpeed);
  // The bar stands at the same figure.
  EXPECT_FLOAT_EQ(Object(kPanel + panel + "Power").GetComponent<engine::Slider>()->value(),
                  std::stof(c.power));
}

INSTANTIATE_TEST_SUITE_P(Cars, GarageSpecs,
                         ::testing::Values(SpecFigures{0, "138 kW", "1150 kg", "165 km/h"},
                                           SpecFigures{3, "185 kW", "1800 kg", "155 km/h"},
                                           SpecFigures{4, "210 kW", "1200 kg", "220 km/h"}));

// The sheet of figures at a wide and a square screen: each row's name, bar and figure have
// places of their own, none lying over another or outside the panel.
struct SpecScreen {
  const char* name;
  int width;
  int height;
};

void PrintTo(const SpecScreen& c, std::ostream* os) {
  *os << c.name << " " << c.width << "x" << c.height;
}

class GarageSpecLayout : public GarageFixture, public ::testing::WithParamInterface<SpecScreen> {
 protected:
  // The resolution is set before the base set-up, so whatever that prepares already has this
  // case's screen size.
  void SetUp() override {
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    GarageFixture::SetUp();
  }
  void TearDown() override {
    GarageFixture::TearDown();
    // The resolution is shared by the whole process, so it goes back to 1920x1080 for the tests
    // that follow.
    engine::Screen::SetResolution(1920, 1080);
  }
  engine::Rect RectIn(const std::string& path) {
    return Object(kPanel + path).GetComponent<engine::RectTransform>()->ScreenRect();
  }
};

TEST_P(GarageSpecLayout, NoFigureLiesOverItsBarOrPastThePanel) {
  OpenGarage();
  for (int car = 0; car < 5; ++car) {
    // A car's figures sheet is shown while that car is the current one, so each car is picked
    // before its sheet is measured.
    PressIn("Cars/Car" + std::to_string(car));
    const std::string panel = "Specs/Spec" + std::to_string(car) + "/";
    const engine::Rect box = RectIn("Specs/Spec" + std::to_string(car));
    std::vector<std::string> parts = {"Title"};
    for (const char* row : {"Power", "Mass", "Grip", "TopSpeed"}) {
      // The empty part names the bar itself: the row Power gives PowerLabel, Power and PowerValue.
      // With the title that makes 13 rectangles per sheet.
      for (const char* part : {"Label", "", "Value"}) parts.push_back(std::string(row) + part);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      const engine::Rect a = RectIn(panel + parts[i]);
      EXPECT_TRUE(box.Encloses(a)) << panel << parts[i] << " leaves the panel";
      // Starts after i, so each pair is compared once and no part is compared with itself.
      for (size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(a.Overlaps(RectIn(panel + parts[j])))
            << panel << parts[i] << " lies over " << parts[j];
      }
    }
  }
}

// A shop's panel may cover a garage button whole, but never only part of it: a button cut by a
// panel's edge looks pressable and is not.
TEST_P(GarageSpecLayout, NoShopPanelCutsAcrossAGarageButton) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> shops = {
      {{}, {"Customization/Box", "Customization/Tune"}},
      {{"Customization/Box/Rims"}, {"RimShop/Box"}},
      {{"Customization/Box/Decals"}, {"DecalShop/Box"}},
      {{"Customization/Box/Spoilers"}, {"SpoilerShop/Box"}},
      {{"Customization/Tune/Paint"}, {"PaintShop/Box"}},
      {{"Customization/Tune/Paint", "PaintShop/Box/Custom"}, {"PaintShop/ColorPicker"}},
      {{"Customization/Tune/Tuning"}, {"TuningShop/Box"}}};
  // The saloon, owned: the hatchback has no spoilers to sell.
  engine::Prefs::SetInt("car1", 1);
  // Each row lists the buttons to press in order and the panels that must then be on screen. The
  // first row has no buttons, since Customize alone brings up both of its panels.
  for (const auto& [openers, panels] : shops) {
    // The garage is opened afresh for each row, so a panel left open by the row before cannot get
    // in the way.
    OpenGarage();
    PressIn("Cars/Car1");
    PressIn("Customize");
    for (const std::string& opener : openers) PressIn(opener);
    for (const std::string& panel : panels) {
      ASSERT_TRUE(ShownIn(panel)) << panel;
      const engine::Rect box = RectIn(panel);
      for (const char* button : {"Select", "Back", "Customize", "Buy", "Cars/Car0", "Cars/Car1",
                                 "Cars/Car2", "Cars/Car3", "Cars/Car4"}) {
        // A hidden button cannot be cut by a panel's edge. Which buttons show depends on the car:
        // an owned one has Select and Customize in place of Buy.
        if (!ShownIn(button)) continue;
        const engine::Rect under = RectIn(button);
        // Passes when the two are apart or the panel covers the button whole. A panel ending at x
        // 100 over a button from 90 to 110 would fail.
        EXPECT_TRUE(!box.Overlaps(under) || box.Encloses(under))
            << panel << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height
            << " cuts across " << button;
      }
    }
  }
}

// Esc leaves every shop and answers every question of the garage: each of its panels has a
// button that takes the Back key.
TEST_F(GarageShop, EveryPanelHasAButtonForTheBackKey) {
  OpenGarage();
  // Passing true takes in inactive panels as well, as the dialogs and shops are closed at this
  // point.
  const auto panels = scene().FindComponents<engine::Panel>(true);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(panels.empty());
  for (const engine::Panel* panel : panels) {
    const auto keys = panel->gameObject().GetComponentsInChildren<vehicle::KeyButton>(true);
    EXPECT_TRUE(std::any_of(
        keys.begin(), keys.end(),
        [](const vehicle::KeyButton* key) { return key->control == vehicle::Control::Back; }))
        << panel->gameObject().Name() << " cannot be left with Esc";
  }
}

// Each layout test runs once per row, at 16:9 and at 4:3, because parts that fit on the wide
// screen can collide on the narrower one.
INSTANTIATE_TEST_SUITE_P(Screens, GarageSpecLayout,
                         ::testing::Values(SpecScreen{"Wide", 1280, 720},
                                           SpecScreen{"Square", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

// The prefab is parsed from text in memory, and the path given with it serves as the name the
// error reports. The controller is the second component of the first object, so the place of the
// missing figure reads /objects/0/components/1, counting from 0.
TEST(SpecBarsFigure, ACarThatLeavesOutAFigureIsRefusedNamingItsFileAndPlace) {
  const engine::Prefab car(nlohmann::json::parse(R"({"objects": [{"name": "Car", "components": [
      {"type": "Rigidbody", "mass": 900}, {"type": "CarController", "maxSpeed": 150}]}]})"),
                           "content/prefabs/Kart.json");
  EXPECT_EQ(SpecBars::Figure(car, "Rigidbody", "mass"), 900.0f);
  try {
    SpecBars::Figure(car, "CarController", "power");
    // Reached when no exception came, which would mean a missing figure had been read as some
    // number.
    FAIL() << "a missing figure was read";
  } catch (const engine::SceneError& error) {
    EXPECT_EQ(error.file(), "content/prefabs/Kart.json");
    EXPECT_EQ(error.at(), "/objects/0/components/1");
  }
  // A component that the car does not have is refused in the same way as a missing figure.
  EXPECT_THROW(SpecBars::Figure(car, "Engine", "power"), engine::SceneError);
}

}  // namespace
}  // namespace game::testing
