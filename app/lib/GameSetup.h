#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

struct Options;

// Makes every component type of the engine, the packages and the game known to scene files.
void RegisterAllComponents();

// Prepares an engine to run the game: its systems (physics, sound, interface, adverts), the
// generated sounds, the shared assets and the scene files. Throws with a clear message when the
// content is faulty.
void InstallGame(engine::Engine& engine, const Options& options);

// Validates every scene, prefab and asset as the game would load them, after the generated
// sounds (scenes name their clips); prints the first problem or a summary. 0 when all is valid.
int CheckGameContent(std::ostream& out);

// The window lost (false) or got back (true) the player's attention: a Driving School run in
// progress goes to its pause panel rather than driving on unseen.
void OnWindowFocus(bool focused);

}  // namespace app
