#pragma once

namespace game {

// Makes the settings and media components known to scene files.
void RegisterSettingsComponents();

}  // namespace game
