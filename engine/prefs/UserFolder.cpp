/*
 * Finds a base folder by trying the named variable, then HOME, then the user's password entry, and
 * last the temporary folder.
 */
#include "engine/prefs/UserFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& underHome) {
  const char* chosen = std::getenv(variable);
  // An empty value fails this test too, so it counts as unset.
  if (chosen != nullptr && chosen[0] == '/') return chosen;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return std::filesystem::temp_directory_path();
  return std::filesystem::path(home) / underHome;
}

}  // namespace engine
