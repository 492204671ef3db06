#pragma once

namespace game {

// The heads-up display's components: guide arrow mount, route guide, minimap, speedometer and
// the reverse hint.
void RegisterHudComponents();

}  // namespace game
