#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PrefsStore.h"

struct sqlite3;

namespace engine {

class SqliteStatement;

// The preferences kept in one SQLite file. Every write is its own committed transaction, so a
// value survives the game being killed the moment the setter returns.
//
// Open never fails. A file that cannot be opened, is not a preferences database or is damaged is
// renamed to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (kept for the player, never overwritten), the
// error is logged and the store starts empty in a new file. If not even a new file can be made,
// the values live in memory for this run only. A write that fails later (disk full) is logged,
// still answers reads for the rest of the run, and is written out again after the next write
// that succeeds.
class SqlitePrefs : public PrefsStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& file);
  // $XDG_DATA_HOME/drivetown, or ~/.local/share/drivetown when that is unset.
  static std::filesystem::path DefaultDirectory();

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) override;
  void SetFloat(const std::string& key, float value) override;
  std::string Name() const override;

  // False when the file could not be used and this run's values will be forgotten.
  bool PersistsToDisk() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

 private:
  // Why a file could not be used, and whether the file itself is to blame (and so is moved
  // aside) or something passing, like another process holding a lock.
  struct Failure {
    std::string reason;
    bool fileAtFault = true;
  };

  explicit SqlitePrefs(std::filesystem::path file);

  void Connect();
  std::optional<Failure> TryConnect();
  std::optional<Failure> CheckContents(bool& isNew);
  std::optional<Failure> CreateSchema();
  std::optional<Failure> PrepareStatements();
  void Disconnect();

  std::optional<std::int64_t> ReadStored(SqliteStatement& statement, const std::string& key);
  bool WriteStored(SqliteStatement& statement, const std::string& key, std::int64_t value,
                   std::string_view shownValue);
  void RetryUnsaved();
  std::string ErrorMessage() const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqliteStatement> getInt_;
  std::unique_ptr<SqliteStatement> setInt_;
  std::unique_ptr<SqliteStatement> getFloat_;
  std::unique_ptr<SqliteStatement> setFloat_;
  // Values whose write failed (or every value, when there is no file): reads look here first.
  MemoryPrefs unsaved_;
};

}  // namespace engine
