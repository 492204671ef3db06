/*
 * Makes a uniquely named folder for the object's lifetime; mkdtemp fills in the pattern in place,
 * and the destructor removes everything, ignoring errors.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace engine {

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "drivetown-prefs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
