/*
 * Turns a check's outcome into its enumerator's name; each enumerator has its own case, and a
 * value outside the enumeration comes back as "Unknown".
 */
#include "packages/crash/DependencyStatus.h"

namespace crash {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableNotConfigured:
      return "UnavailableNotConfigured";
    case DependencyStatus::UnavailableReportsFolder:
      return "UnavailableReportsFolder";
    case DependencyStatus::UnavailableSymbolizer:
      return "UnavailableSymbolizer";
  }
  return "Unknown";
}

}  // namespace crash
