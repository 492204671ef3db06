/*
 * Turns the argument list into Options by looking each argument up in one table, whose entries say
 * whether a value follows, how to store it and how to word the error. Parsing stops at the first
 * bad argument, and checks that involve several options or the disk run only after the loop. The
 * help text is put together separately, with its key list taken from the vehicle's bindings so
 * that it follows them.
 */
#include "app/lib/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "drivetown/BuildInfo.h"
#include "engine/audio/SoundCache.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "packages/vehicle/KeyBindings.h"

namespace app {

namespace {

// Accepts only text that is a number from end to end. "12" passes; "12x" stops at the x, so ptr is
// not at the end; empty text and numbers too large for an int come back with an error code.
// Leading spaces and a plus sign are refused too.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// For a switch, apply gets an empty string and returns the true it has just assigned. It must not
// return false, because the error message in ParseCommandLine is built from what, which is null
// for a switch.
struct Flag {
  const char* what;  // nullptr: a switch without a value
  std::function<bool(Options&, const std::string&)> apply;
};

bool NonNegative(const std::string& text, int& out) {
  // A negative number has already been written to out when it is refused. That does not matter
  // here, since ParseCommandLine then returns no Options at all.
  return ParseInt(text, out) && out >= 0;
}

// A level as the game numbers it for the player (from 1), kept as the game's index (from 0).
bool LevelNumber(const std::string& text, int& index) {
  // Parsed into a local so that index changes only on success: "3" stores 2, while "0" is refused
  // and leaves index alone. There is no upper limit here.
  int shown = 0;
  if (!ParseInt(text, shown) || shown < 1) return false;
  index = shown - 1;
  return true;
}

// Why a scenario file cannot be played, or nothing: it must be a readable file of text.
std::optional<std::string> ScriptProblem(const std::string& path) {
  const std::string shown = "\"" + engine::Printable(path) + "\"";
  std::error_code error;
  // The overload with an error code does not throw. When the status cannot be determined, exists()
  // is false as well, so such a path is also reported as not found.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "cannot find the file " + shown;
  if (std::filesystem::is_directory(status)) return shown + " is a folder, not a scenario file";
  // Tested before opening, because opening something like a named pipe could block until another
  // process writes to it. Folders are caught earlier only to get their own message.
  if (!std::filesystem::is_regular_file(status)) return shown + " is not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + shown;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Text is UTF-8 with no control bytes beyond tabs and line ends.
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  // Text counts as clean when Printable returns it unchanged, which is why tabs and line ends were
  // turned into spaces first.
  if (engine::Printable(text) != text) return shown + " is not a text file";
  return std::nullopt;
}

const std::map<std::string, Flag>& Flags() {
  // Built on the first call and shared afterwards, so an iterator from one call can be compared
  // with end() from another. The text options store the value first and then test it, which
  // refuses an empty one.
  static const std::map<std::string, Flag> flags = {
      {"--help", {nullptr, [](Options& o, const std::string&) { return o.help = true; }}},
      {"-h", {nullptr, [](Options& o, const std::string&) { return o.help = true; }}},
      {"--version", {nullptr, [](Options& o, const std::string&) { return o.version = true; }}},
      {"--headless", {nullptr, [](Options& o, const std::string&) { return o.headless = true; }}},
      {"--fps", {nullptr, [](Options& o, const std::string&) { return o.fps = true; }}},
      {"--profile-frame",
       {nullptr, [](Options& o, const std::string&) { return o.profileFrame = true; }}},
      {"--profile-start",
       {nullptr, [](Options& o, const std::string&) { return o.profileStart = true; }}},
      {"--no-ads", {nullptr, [](Options& o, const std::string&) { return o.noAds = true; }}},
      {"--crash-reports",
       {nullptr, [](Options& o, const std::string&) { return o.crashReports = true; }}},
      {"--crash-test",
       {nullptr, [](Options& o, const std::string&) { return o.crashTest = true; }}},
      {"--check-content",
       {nullptr, [](Options& o, const std::string&) { return o.checkContent = true; }}},
      {"--frames",
       {"a whole number of frames",
        [](Options& o, const std::string& v) { return NonNegative(v, o.frames); }}},
      {"--level",
       {"a level number from 1",
        [](Options& o, const std::string& v) { return LevelNumber(v, o.level); }}},
      {"--car",
       {"a car number", [](Options& o, const std::string& v) { return NonNegative(v, o.car); }}},
      {"--scene",
       {"a scene name", [](Options& o, const std::string& v) { return !(o.scene = v).empty(); }}},
      {"--data-dir",
       {"a folder", [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }}},
      {"--cache-dir",
       {"a folder", [](Options& o, const std::string& v) { return !(o.cacheDir = v).empty(); }}},
      {"--content",
       {"a folder", [](Options& o, const std::string& v) { return !(o.content = v).empty(); }}},
      {"--screenshot",
       {"a PNG file name",
        [](Options& o, const std::string& v) { return !(o.screenshot = v).empty(); }}},
      {"--script",
       {"a scenario file",
        [](Options& o, const std::string& v) { return !(o.script = v).empty(); }}},
      {"--shots",
       {"a folder", [](Options& o, const std::string& v) { return !(o.shots = v).empty(); }}},
      {"--autoplay",
       {"a level number from 1, parking:N, onetouch:N or \"all\"",
        [](Options& o, const std::string& v) {
          o.autoplay = v;
          // The raw text stays in autoplay, and "all" needs no index, so the level is not set
          // here.
          if (v == "all") return true;
          for (const char* list : {"parking", "onetouch"}) {
            const std::string prefix = std::string(list) + ":";
            // Matches only at the start of the value. "parking:3" sets the list to "parking" and
            // passes "3" on, giving index 2; "parking:" leaves empty text, which LevelNumber
            // refuses.
            if (v.rfind(prefix, 0) == 0) {
              o.autoplayList = list;
              return LevelNumber(v.substr(prefix.size()), o.autoplayLevel);
            }
          }
          return LevelNumber(v, o.autoplayLevel);
        }}},
  };
  return flags;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto flag = Flags().find(arg);
    if (flag == Flags().end()) {
      error = "unknown argument \"" + engine::Printable(arg) + "\" (try --help)";
      return std::nullopt;
    }
    std::string value;
    if (flag->second.what != nullptr) {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + flag->second.what;
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like, so "--scene --fps" names a scene "--fps".
      // Moving i on keeps the value from being looked up as a flag itself.
      value = args[++i];
    }
    if (!flag->second.apply(options, value)) {
      error = arg + " needs " + flag->second.what + ", not \"" + engine::Printable(value) + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop so that the two flags may come in either order.
  if (options.headless && !options.screenshot.empty()) {
    error =
        "--screenshot with --headless would write nothing: a headless run draws no frames "
        "(leave out --headless; SDL_VIDEODRIVER=offscreen draws without a display)";
    return std::nullopt;
  }
  if (!options.script.empty()) {
    // Reads the scenario file now, so that a wrong path or a binary file is reported as a
    // command-line error.
    if (std::optional<std::string> problem = ScriptProblem(options.script)) {
      error = "--script: " + *problem;
      return std::nullopt;
    }
  }
  return options;
}

std::string UsageText() {
  // Pads a line with spaces to a column, counting characters, not bytes (the arrows).
  auto padTo = [](std::string& line, size_t column) {
    size_t shown = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, so skipping those
    // counts characters: a three-byte arrow adds one.
    for (unsigned char c : line) shown += (c & 0xC0) != 0x80 ? 1 : 0;
    // Text that already reaches the column still gets one space, so neighbouring columns never run
    // together. "  Steer" is 7 characters and gets 25 spaces to reach column 32.
    line.append(shown < column ? column - shown : 1, ' ');
  };
  std::string keys;
  for (const vehicle::KeyBinding& binding : vehicle::KeyBindings::All()) {
    // Steering left and right share a line; the pad's stick does both.
    if (binding.control == vehicle::Control::SteerRight) continue;
    const bool steer = binding.control == vehicle::Control::SteerLeft;
    std::string line = "  " + std::string(steer ? "Steer" : binding.does);
    padTo(line, 32);
    // The left binding's line carries both key labels, because the right one was skipped above.
    line += steer ? vehicle::KeyBindings::KeyLabel(vehicle::Control::SteerLeft) + " " +
                        vehicle::KeyBindings::KeyLabel(vehicle::Control::SteerRight)
                  : vehicle::KeyBindings::KeyLabel(binding.control);
    padTo(line, 52);
    keys += line + "pad: " + vehicle::KeyBindings::PadLabel(binding.control) + "\n";
  }
  // This is the default place; the function receives no options, so a --data-dir on the same
  // command line does not change what is shown.
  const std::string saved =
      (engine::SqlitePrefs::DefaultDirectory() / engine::SqlitePrefs::kFileName).string();
  // These lines are written by hand, apart from the table in Flags(), so a new or changed option
  // has to be edited in both places.
  return "usage: drivetown [options]\n"
         "  --headless          run without a window or sound, on a virtual clock\n"
         "  --scene NAME        start in this scene\n"
         "  --level N           open Driving School level N (1-6, as the menu numbers them)\n"
         "  --car C             the car to drive\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --fps               print frame-time statistics at exit\n"
         "  --profile-frame     in a window: print at exit where a frame's time goes\n"
         "                      (simulation, scene walk, draw submission, driver wait)\n"
         "  --profile-start     print each step of the start to standard error as it happens\n"
         "                      (window, scene loads, each scene's first frame on screen)\n"
         "  --data-dir DIR      keep saved progress in DIR (and the sound cache in DIR/cache)\n"
         "  --cache-dir DIR     keep the generated music under DIR\n"
         "  --content DIR       play the content in DIR (scenes, prefabs, assets)\n"
         "  --autoplay N|all    let the built-in driver play level N (1-6), or every level\n"
         "                      and then every Parking and One-Touch mission;\n"
         "                      closing its window or SIGTERM stops it\n"
         "  --autoplay parking:N|onetouch:N\n"
         "                      let it park in mission N of that list (1-6)\n"
         "  --shots DIR         with --autoplay in a window: a PNG every 2 s of game time\n"
         "  --script FILE       play a scenario file (with --headless: without a window)\n"
         "  --check-content     validate every scene and prefab, then exit\n"
         "  --no-ads            run without the ads component\n"
         "  --version           print the version and build, then exit\n"
         "  --crash-reports     list the crash reports kept on this machine, then exit\n"
         "  --crash-test        debugging: crash on purpose once the crash reporter is on\n"
         "  --help              show this text\n"
         "\n"
         "Progress (cash, finished levels, purchases, settings) is saved in\n"
         "  " +
         saved +
         "\n"
         "(--data-dir DIR keeps it in DIR instead); the generated music is kept in\n"
         "  " +
         engine::SoundCache::SoundsIn(engine::SoundCache::DefaultFolder()).string() +
         "\n"
         "\n"
         "Keys (the on-screen buttons show theirs):\n" +
         keys;
}

std::string VersionText() {
  // Starting from a std::string makes each + join text; two string literals could not be added.
  return std::string("drivetown ") + game::kVersion + " (build " + game::kBuildId + ")\n";
}

}  // namespace app
