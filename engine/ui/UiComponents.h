#pragma once

namespace engine {

class Engine;

// Makes the interface component types known to scene files by name.
void RegisterUiComponents();

// Gives an engine its input state and interface event system (the app does this once, before
// the first frame).
void InstallUi(Engine& engine);

}  // namespace engine
