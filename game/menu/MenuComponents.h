#pragma once

namespace game {

// Makes the splash and main-menu components known to scene files.
void RegisterMenuComponents();

}  // namespace game
