#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where a write-ahead log stops making sense although committed changes follow: SQLite reads a
// log up to its first frame that fails the checksum and silently drops everything after it, so
// this is how many commits that drop loses.
struct WalDamage {
  int firstBadFrame = 0;  // 1-based
  int lostCommits = 0;
};

// Looks at the log beside a database before SQLite opens it. Nothing for a missing, empty or
// healthy log, nor for one that merely ends in the middle of an uncommitted change (a kill while
// writing) or holds frames of an older generation after its reuse.
std::optional<WalDamage> FindWalDamage(const std::filesystem::path& wal);

}  // namespace engine
