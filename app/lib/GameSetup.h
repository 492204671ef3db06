#pragma once

#include <filesystem>
#include <iosfwd>
#include <stdexcept>

namespace engine {
class Engine;
}

namespace app {

struct Options;

// No content folder where the game looks for one; the message names every place looked in.
struct ContentNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The game's content folder, looked for in this order: --content DIR, $DRIVETOWN_CONTENT, the
// source tree's content/ when the program runs from its build tree, then share/drivetown/ of the
// prefix the program is installed in. Throws ContentNotFound.
std::filesystem::path LocateContent(const Options& options);

// Makes every component type of the engine, the packages and the game known to scene files.
void RegisterAllComponents();

// Prepares an engine to run the game: its systems (physics, sound, interface, adverts), the
// generated sounds, the shared assets and the scene files. Throws ContentNotFound without a
// content folder, and another std::exception with a clear message when the content is faulty.
void InstallGame(engine::Engine& engine, const Options& options);

// Validates every scene, prefab and asset as the game would load them, after the generated
// sounds (scenes name their clips); prints the first problem or a summary. 0 when all is valid.
int CheckGameContent(const Options& options, std::ostream& out);

// The window lost (false) or got back (true) the player's attention: a Driving School run in
// progress goes to its pause panel rather than driving on unseen.
void OnWindowFocus(bool focused);

}  // namespace app
