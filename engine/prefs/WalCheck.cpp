#include "engine/prefs/WalCheck.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the lowest bit picks the checksums' byte order

std::uint32_t BigEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[0]};
}

// The log's running checksum: pairs of 32-bit words, each added with the other's sum.
struct Checksum {
  bool bigEndian = true;
  std::uint32_t s0 = 0;
  std::uint32_t s1 = 0;

  void Add(const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
      s0 += Word(bytes + i) + s1;
      s1 += Word(bytes + i + 4) + s0;
    }
  }
  std::uint32_t Word(const unsigned char* bytes) const {
    return bigEndian ? BigEndian(bytes) : LittleEndian(bytes);
  }
  bool Matches(const unsigned char* stored) const {
    return BigEndian(stored) == s0 && BigEndian(stored + 4) == s1;
  }
};

}  // namespace

std::optional<WalDamage> FindWalDamage(const std::filesystem::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() < kHeaderSize) return std::nullopt;

  const std::uint32_t magic = BigEndian(bytes);
  if ((magic & ~1u) != kMagic) return std::nullopt;
  const std::uint32_t pageSize = BigEndian(bytes + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
    return std::nullopt;
  }
  Checksum sum{(magic & 1u) != 0};
  sum.Add(bytes, 24);
  // A header that fails its own checksum makes SQLite ignore the whole log; its frames cannot be
  // told from an older generation's, so there is nothing to weigh them against.
  if (!sum.Matches(bytes + 24)) return std::nullopt;
  const std::uint32_t salt1 = BigEndian(bytes + 16);
  const std::uint32_t salt2 = BigEndian(bytes + 20);

  const size_t frameSize = kFrameHeaderSize + pageSize;
  std::optional<WalDamage> damage;
  // The bad frame's own commit counts as lost only once a later frame shows that its write had
  // finished: a process killed while writing its last frame leaves exactly such a frame, and
  // that commit never happened.
  bool damagedFrameCommits = false;
  int frame = 0;
  for (size_t at = kHeaderSize; at + frameSize <= text.size(); at += frameSize) {
    ++frame;
    const unsigned char* header = bytes + at;
    const bool thisGeneration = BigEndian(header + 8) == salt1 && BigEndian(header + 12) == salt2;
    if (!thisGeneration) break;  // frames left over from before the log was reused
    const bool commits = BigEndian(header + 4) != 0;
    if (damage) {
      damage->lostCommits += (commits ? 1 : 0) + (damagedFrameCommits ? 1 : 0);
      damagedFrameCommits = false;
      continue;
    }
    sum.Add(header, 8);
    sum.Add(header + kFrameHeaderSize, pageSize);
    if (!sum.Matches(header + 16) || BigEndian(header) == 0) {
      damage = WalDamage{frame, 0};
      damagedFrameCommits = commits;
    }
  }
  if (damage && damage->lostCommits == 0) return std::nullopt;
  return damage;
}

}  // namespace engine
