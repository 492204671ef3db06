#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "engine/ui/Text.h"

namespace game {

// The level-complete panel: shows the breakdown of the run and adds its total to the cash, once,
// when it is first shown, together with the key that records the level as completed.
// `Parking` switches it to the missions' accounting.
class CompletePanel : public engine::Behaviour {
 public:
  bool Parking = false;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> QouteText;
  engine::Ref<engine::Text> CashEarned;
  engine::Ref<engine::Text> LevelReward;
  engine::Ref<engine::Text> Fine;
  engine::Ref<engine::Text> TotalReward;
  engine::List<std::string> Qoute = engine::List<std::string>("Qoute");

  static void Reflect(engine::TypeBuilder<CompletePanel>& b);
  void Start() override;
};

// The level-failed panel: names the level and its quote; the cash does not change.
class FailPanel : public engine::Behaviour {
 public:
  bool Parking = false;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> QouteText;
  engine::List<std::string> Qoute = engine::List<std::string>("Qoute");
  // Why the run failed, under the quote: the fatal zone's, the crashes' or the pedestrian's
  // reason. Any text may be left empty, and so may the reason line.
  engine::Ref<engine::Text> ReasonText;
  std::string ZoneReason;
  std::string CrashReason;
  std::string PedestrianReason;

  static void Reflect(engine::TypeBuilder<FailPanel>& b);
  void Start() override;
};

}  // namespace game
