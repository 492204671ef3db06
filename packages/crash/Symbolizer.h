#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crash {

// One named stack frame.
struct NamedFrame {
  std::string function;  // demangled; empty when the module has no symbol there
  std::string file;      // empty without line information
  int line = 0;
  std::string module;  // the file the code was loaded from
};

// Names code addresses with elfutils' libdw, opened at run time. Addresses are read against a
// memory map in the format of /proc/PID/maps, so a crash saved by one process can be named by
// another (the files must still be those that were loaded).
class Symbolizer {
 public:
  // Loads the library and every function the reporter calls; false, with `error` set, if it
  // cannot (a library loaded before stays in use). Loading the same one again does nothing.
  static bool Load(const std::string& library, std::string& error);
  static bool IsLoaded();

  // Names each address: the first is the faulting instruction, the others are return
  // addresses (named by the call before them). Frames stay empty without Load.
  static std::vector<NamedFrame> Name(std::string_view memoryMap,
                                      const std::vector<std::uintptr_t>& addresses);
};

}  // namespace crash
