#include "engine/audio/SoundCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/UserFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'d', 't', 's', 'o', 'u', 'n', 'd', '\n'};

// At the start of every file, in the machine's own byte order (a cache never leaves it).
struct Header {
  std::array<char, 8> magic = kMagic;
  uint64_t key = 0;
  uint32_t channels = 0;
  uint32_t reserved = 0;
  uint64_t frames = 0;
  uint64_t checksum = 0;
};
static_assert(sizeof(Header) == 40);

constexpr uint64_t kChecksumStart = 0xcbf29ce484222325ull;

// A 64-bit hash eight bytes at a time: quick enough to check a whole music track each time it
// is read, and any change of a sample changes it. Bytes may come in several pieces, all but the
// last a whole number of words long; Finish gives the checksum.
uint64_t Hash(const void* data, size_t size, uint64_t hash) {
  constexpr uint64_t kPrime = 0x100000001b3ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * kPrime;
    hash ^= hash >> 29;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
  return hash;
}

uint64_t Finish(uint64_t hash) {
  return hash ^ (hash >> 32);
}

uint64_t Checksum(const void* data, size_t size, uint64_t hash = kChecksumStart) {
  return Finish(Hash(data, size, hash));
}

// Reads a cached sound's `total` samples from its file, which it keeps open: the file may be
// replaced or removed meanwhile and the samples still read as they were checked. One cut short
// in place reads silent from there, which is told once.
class FileStream final : public AudioClip::Stream {
 public:
  FileStream(int descriptor, fs::path file, int64_t total)
      : descriptor_(descriptor), file_(std::move(file)), total_(total) {}
  ~FileStream() override { close(descriptor_); }
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool Read(int64_t first, int16_t* out, size_t count) override {
    if (first < 0 || first + static_cast<int64_t>(count) > total_) return false;
    auto* into = reinterpret_cast<char*>(out);
    size_t left = count * sizeof(int16_t);
    off_t at = static_cast<off_t>(sizeof(Header) + static_cast<size_t>(first) * sizeof(int16_t));
    while (left > 0) {
      const ssize_t got = pread(descriptor_, into, left, at);
      if (got <= 0) {
        if (!told_) {
          told_ = true;
          Log::Warning("The sound cache file " + file_.string() +
                       " could not be read as it played; the rest of the sound is silent");
        }
        return false;
      }
      into += got;
      left -= static_cast<size_t>(got);
      at += got;
    }
    return true;
  }

 private:
  int descriptor_;
  fs::path file_;
  int64_t total_;
  bool told_ = false;
};

// Letters, digits, '-' and '_' of the sound's name, so any name makes a plain file name.
std::string FileStem(std::string_view name) {
  std::string stem;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  return stem;
}

uintmax_t FileSize(int channels, int64_t frames) {
  return sizeof(Header) + static_cast<uintmax_t>(frames) * static_cast<uintmax_t>(channels) * 2;
}

// What is wrong with a file's header for the sound asked for; empty when nothing is.
std::string HeaderFault(const Header& header, uint64_t key, int channels, int64_t frames) {
  if (header.magic != kMagic) return "is not a sound of this game";
  if (header.key != key || header.channels != static_cast<uint32_t>(channels) ||
      header.frames != static_cast<uint64_t>(frames)) {
    return "holds another sound";
  }
  return {};
}

}  // namespace

SoundCache::SoundCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path SoundCache::DefaultFolder() {
  return UserFolder("XDG_CACHE_HOME", ".cache") / "drivetown";
}

uint64_t SoundCache::KeyOf(const nlohmann::json& recipe) {
  // Object keys are kept sorted, so the same recipe always reads the same, however written.
  const std::string text = recipe.dump();
  const uint32_t version[2] = {kGeneratorVersion, static_cast<uint32_t>(AudioClip::kFrequency)};
  return Checksum(text.data(), text.size(), Checksum(version, sizeof(version)));
}

fs::path SoundCache::FileOf(std::string_view name, uint64_t key) const {
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(key));
  return folder_ / (FileStem(name) + "-" + hex + ".pcm");
}

bool SoundCache::Holds(std::string_view name, uint64_t key, int channels, int64_t frames) const {
  std::error_code error;
  return fs::file_size(FileOf(name, key), error) == FileSize(channels, frames) && !error;
}

std::shared_ptr<const AudioClip::Pcm> SoundCache::Read(std::string_view name, uint64_t key,
                                                       int channels, int64_t frames) const {
  auto samples = std::make_shared<AudioClip::Pcm>();
  return OpenChecked(name, key, channels, frames, samples.get()) ? samples : nullptr;
}

std::unique_ptr<AudioClip::Stream> SoundCache::Stream(std::string_view name, uint64_t key,
                                                      int channels, int64_t frames) const {
  return OpenChecked(name, key, channels, frames, nullptr);
}

std::unique_ptr<AudioClip::Stream> SoundCache::OpenChecked(std::string_view name, uint64_t key,
                                                           int channels, int64_t frames,
                                                           AudioClip::Pcm* whole) const {
  const fs::path file = FileOf(name, key);
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  auto stream =
      std::make_unique<FileStream>(descriptor, file, static_cast<int64_t>(frames) * channels);
  const auto bad = [&](const std::string& why) -> std::unique_ptr<AudioClip::Stream> {
    Log::Warning("The sound cache file " + file.string() + " " + why + "; the sound is made again");
    return nullptr;
  };
  struct stat status {};
  Header header;
  if (fstat(descriptor, &status) != 0 ||
      pread(descriptor, &header, sizeof(header), 0) != static_cast<ssize_t>(sizeof(header))) {
    return bad("is too short to be a sound");
  }
  if (const std::string fault = HeaderFault(header, key, channels, frames); !fault.empty()) {
    return bad(fault);
  }
  const auto size = static_cast<uintmax_t>(status.st_size);
  if (size < FileSize(channels, frames)) return bad("is cut short");
  if (size > FileSize(channels, frames)) return bad("is longer than its sound");
  const auto total = static_cast<int64_t>(frames * channels);
  uint64_t hash = kChecksumStart;
  if (whole != nullptr) {
    whole->resize(static_cast<size_t>(total));
    if (!stream->Read(0, whole->data(), whole->size())) return bad("is cut short");
    hash = Hash(whole->data(), whole->size() * sizeof(int16_t), hash);
  } else {
    // Checked whole before it plays, a piece at a time, so the track is never held whole.
    std::vector<int16_t> piece(32768);
    for (int64_t first = 0; first < total; first += static_cast<int64_t>(piece.size())) {
      const auto count = static_cast<size_t>(std::min<int64_t>(piece.size(), total - first));
      if (!stream->Read(first, piece.data(), count)) return bad("is cut short");
      hash = Hash(piece.data(), count * sizeof(int16_t), hash);
    }
  }
  if (Finish(hash) != header.checksum) return bad("is damaged (its checksum does not match)");
  return stream;
}

void SoundCache::CannotWrite(const std::string& why) {
  if (toldCannotWrite_.exchange(true)) return;
  Log::Warning("Sounds cannot be kept in " + folder_.string() + " (" + why +
               "); they are made at every start and kept in memory");
}

bool SoundCache::Write(std::string_view name, uint64_t key, int channels,
                       const AudioClip::Pcm& samples) {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    CannotWrite(error.message());
    return false;
  }
  Header header;
  header.key = key;
  header.channels = static_cast<uint32_t>(channels);
  header.frames = samples.size() / static_cast<size_t>(channels);
  header.checksum = Checksum(samples.data(), samples.size() * sizeof(int16_t));
  const fs::path file = FileOf(name, key);
  // A name of its own for every writer, so two runs filling the cache at once never mix.
  fs::path temporary = file;
  temporary += ".part-" + std::to_string(getpid()) + "-" + std::to_string(temporaries_++);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      CannotWrite("writing " + temporary.string() + " failed");
      return false;
    }
  }
  fs::rename(temporary, file, error);
  if (error) {
    fs::remove(temporary, error);
    CannotWrite(error.message());
    return false;
  }
  // Copies made from older recipes of the same sound would only take room.
  const std::string stem = FileStem(name) + "-";
  for (fs::directory_iterator entry(folder_, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string other = entry->path().filename().string();
    if (entry->path() != file && other.size() == stem.size() + 16 + 4 && other.starts_with(stem) &&
        other.ends_with(".pcm")) {
      std::error_code ignored;
      fs::remove(entry->path(), ignored);
    }
  }
  return true;
}

}  // namespace engine
