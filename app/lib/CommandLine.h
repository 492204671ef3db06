#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a test asked for on the command line.
struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool fps = false;           // print frame-time statistics at exit
  bool profileFrame = false;  // print where a frame's time goes at exit
  bool profileStart = false;  // print each step of the start as it happens
  bool checkContent = false;  // validate every scene and prefab, then exit
  bool noAds = false;         // run without an ads component
  bool crashReports = false;  // list the kept crash reports, then exit
  bool crashTest = false;     // debugging: crash on purpose once the crash reporter is on
  int frames = -1;            // -1: until the game ends
  int level = -1;             // --level N: the Driving School level to open (index from 0)
  int car = -1;               // --car C: the car to drive
  std::string scene;
  std::string dataDir;
  std::string cacheDir;    // the sound cache; empty: DATA/cache with --data-dir, else the user's
  std::string content;     // the content folder, before every other place the game looks
  std::string screenshot;  // PNG of the last frame
  std::string script;      // a scenario to play headless
  // A level number (from 1, as the game shows it), "parking:N" or "onetouch:N" for a mission
  // of those lists (from 1, as the menu shows them), or "all".
  std::string autoplay;
  int autoplayLevel = -1;    // that level's or mission's index (from 0), unless "all"
  std::string autoplayList;  // "parking" or "onetouch" for a mission, else empty
  std::string shots;  // with --autoplay in a window: a PNG every two seconds into this folder
};

// Parses argv; on a bad argument returns nothing and fills `error` with a message that names it.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// "drivetown 0.1 (build ...)": the release and which sources it was built from.
std::string VersionText();

}  // namespace app
