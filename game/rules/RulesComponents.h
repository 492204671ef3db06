#pragma once

namespace game {

// Makes the traffic-rule checks known to scene files.
void RegisterRulesComponents();

}  // namespace game
