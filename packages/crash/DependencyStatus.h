#pragma once

#include <string_view>

namespace crash {

// The outcome of the dependency check: whether the reporter can run on this machine.
enum class DependencyStatus {
  Available,
  // No reports folder was configured.
  UnavailableNotConfigured,
  // The reports folder cannot be created, or a file cannot be written in it.
  UnavailableReportsFolder,
  // The symbolizer library cannot be loaded, or lacks a function the reporter calls.
  UnavailableSymbolizer,
};

// The value's enumeration name ("UnavailableReportsFolder").
std::string_view ToString(DependencyStatus status);

}  // namespace crash
