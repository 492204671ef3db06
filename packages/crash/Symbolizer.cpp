/*
 * Turns addresses from a crashed process into function, file, line and module names with libdwfl,
 * which is opened at run time. Load looks up the needed functions and publishes them as one table
 * shared by the process; it has to succeed before Name can find anything. Name then rebuilds the
 * module layout from the saved memory map text, so it can work in a different process from the one
 * that crashed.
 */
#include "packages/crash/Symbolizer.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace crash {

namespace {

// The libdw functions the reporter calls, found by name in the loaded library.
struct Dw {
  // decltype takes just the type from the header and makes no reference to the function, so the
  // program needs no linking against the library for it.
  decltype(&dwfl_begin) begin = nullptr;
  decltype(&dwfl_end) end = nullptr;
  decltype(&dwfl_report_begin) reportBegin = nullptr;
  decltype(&dwfl_report_end) reportEnd = nullptr;
  decltype(&dwfl_linux_proc_maps_report) mapsReport = nullptr;
  decltype(&dwfl_linux_proc_find_elf) findElf = nullptr;
  decltype(&dwfl_standard_find_debuginfo) findDebuginfo = nullptr;
  decltype(&dwfl_offline_section_address) sectionAddress = nullptr;
  decltype(&dwfl_addrmodule) addrModule = nullptr;
  decltype(&dwfl_module_addrname) addrName = nullptr;
  decltype(&dwfl_module_getsrc) getSrc = nullptr;
  decltype(&dwfl_lineinfo) lineInfo = nullptr;
  decltype(&dwfl_module_info) moduleInfo = nullptr;
  bool loaded = false;
  std::string library;
};

Dw& TheDw() {
  static Dw dw;
  return dw;
}

std::mutex& LoadLock() {
  static std::mutex lock;
  return lock;
}

template <class F>
bool Find(void* library, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (out == nullptr) error = std::string("the symbolizer has no ") + name;
  return out != nullptr;
}

std::string Demangled(const char* name) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // Names that are not mangled C++, such as main, give a nonzero status and are returned as they
  // are; _ZN4Game4TickEv becomes Game::Tick().
  if (status != 0 || demangled == nullptr) return name;
  std::string result(demangled);
  std::free(demangled);
  return result;
}

}  // namespace

bool Symbolizer::Load(const std::string& library, std::string& error) {
  std::lock_guard<std::mutex> hold(LoadLock());
  Dw& dw = TheDw();
  if (dw.loaded && dw.library == library) return true;
  // Never closed: a crash may need it at any moment until the process ends.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = "cannot load " + library + ": " + (why != nullptr ? why : "unknown error");
    return false;
  }
  // Filled on the side and copied to the shared table when complete, so a failed load leaves an
  // earlier working table as it was.
  Dw found;
  const bool all = Find(handle, "dwfl_begin", found.begin, error) &&
                   Find(handle, "dwfl_end", found.end, error) &&
                   Find(handle, "dwfl_report_begin", found.reportBegin, error) &&
                   Find(handle, "dwfl_report_end", found.reportEnd, error) &&
                   Find(handle, "dwfl_linux_proc_maps_report", found.mapsReport, error) &&
                   Find(handle, "dwfl_linux_proc_find_elf", found.findElf, error) &&
                   Find(handle, "dwfl_standard_find_debuginfo", found.findDebuginfo, error) &&
                   Find(handle, "dwfl_offline_section_address", found.sectionAddress, error) &&
                   Find(handle, "dwfl_addrmodule", found.addrModule, error) &&
                   Find(handle, "dwfl_module_addrname", found.addrName, error) &&
                   Find(handle, "dwfl_module_getsrc", found.getSrc, error) &&
                   Find(handle, "dwfl_lineinfo", found.lineInfo, error) &&
                   Find(handle, "dwfl_module_info", found.moduleInfo, error);
  // The chain of && stops at the first function not found, and error names that one.
  if (!all) return false;
  found.loaded = true;
  found.library = library;
  dw = found;
  return true;
}

bool Symbolizer::IsLoaded() {
  std::lock_guard<std::mutex> hold(LoadLock());
  return TheDw().loaded;
}

std::vector<NamedFrame> Symbolizer::Name(std::string_view memoryMap,
                                         const std::vector<std::uintptr_t>& addresses) {
  // One frame per address in the same order, on the early returns too, because NameReportStack
  // uses one index for both lists.
  std::vector<NamedFrame> frames(addresses.size());
  const Dw& dw = TheDw();
  if (!IsLoaded()) return frames;

  // The session keeps a pointer to these callbacks, so they have to live until dw.end.
  Dwfl_Callbacks callbacks{};
  callbacks.find_elf = dw.findElf;
  callbacks.find_debuginfo = dw.findDebuginfo;
  callbacks.section_address = dw.sectionAddress;
  Dwfl* dwfl = dw.begin(&callbacks);
  if (dwfl == nullptr) return frames;
  std::string map(memoryMap);
  // The library reads the map from a FILE, so the text is presented as one in memory; map has to
  // outlive the stream.
  if (FILE* stream = fmemopen(map.data(), map.size(), "r")) {
    // Modules are announced between reportBegin and reportEnd, and the lookups below need the
    // finished list.
    dw.reportBegin(dwfl);
    dw.mapsReport(dwfl, stream);
    dw.reportEnd(dwfl, nullptr, nullptr);
    std::fclose(stream);
  }
  for (size_t i = 0; i < addresses.size(); ++i) {
    // A return address points after its call, which may be the next line or function.
    const Dwarf_Addr address = i == 0 ? addresses[i] : addresses[i] - 1;
    // The first address is taken as the instruction itself. Later ones step back one byte into the
    // call: a return address of 0x1005 is looked up as 0x1004.
    Dwfl_Module* module = dw.addrModule(dwfl, address);
    // An address outside the mapped modules leaves its frame unnamed and does not stop the rest.
    if (module == nullptr) continue;
    NamedFrame& frame = frames[i];
    const char* moduleName =
        dw.moduleInfo(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (moduleName != nullptr) frame.module = moduleName;
    // The function comes from the symbol table and the source line from debug information, so a
    // frame may have the first without the second.
    if (const char* name = dw.addrName(module, address)) frame.function = Demangled(name);
    if (Dwfl_Line* line = dw.getSrc(module, address)) {
      int lineNumber = 0;
      if (const char* file = dw.lineInfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
        frame.file = file;
        frame.line = lineNumber;
      }
    }
  }
  dw.end(dwfl);
  return frames;
}

}  // namespace crash
