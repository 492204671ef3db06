#pragma once

#include <filesystem>

namespace engine {

// One of the user's base folders as the desktop's conventions place it: the folder named by the
// environment variable `variable` (only an absolute one counts; a relative one would follow the
// working directory), else `underHome` inside the home folder, else inside the temporary folder.
//   UserFolder("XDG_CACHE_HOME", ".cache") is $XDG_CACHE_HOME, or ~/.cache.
std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& underHome);

}  // namespace engine
