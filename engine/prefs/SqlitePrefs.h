#pragma once

#include <chrono>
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
// Open never fails. Only a file that is damaged, is not a database or is not ours is renamed to
// "<name>.corrupt-<YYYYMMDD-HHMMSS>" (kept for the player, never overwritten), and the store
// starts empty in a new file. Anything passing (a full disk, an I/O error, a file or folder the
// game may not write, another copy holding the file) never moves the file: the game plays from
// what it could read, says once that progress is not being saved and why, keeps the refused
// writes in memory and writes them out again with a later write (or when the store closes).
// When nothing could be read from an existing file, this run's writes are never written out:
// they were made from defaults and would overwrite the player's progress.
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
  void Atomically(const std::function<void()>& change) override;
  bool Saved() const override { return unsaved_.Empty() && unit_.Empty(); }
  std::string Name() const override;

  // False while the file is not open for writing (this run's changes wait in memory).
  bool PersistsToDisk() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

 private:
  // Why a file could not be used, and whether the file itself is to blame (and so is moved
  // aside) or something passing, like a full disk or another process holding a lock.
  struct Failure {
    std::string reason;
    bool fileAtFault = false;
  };

  explicit SqlitePrefs(std::filesystem::path file);

  void Connect();
  std::optional<Failure> TryConnect();
  std::optional<Failure> CheckContents(bool& isNew);
  std::optional<Failure> CheckTables();
  std::optional<Failure> CreateSchema();
  std::optional<Failure> PrepareStatements();
  void Disconnect();
  void KeepDamagedLog();
  void PlayFromWhatCanBeRead(bool existed, const std::string& reason);
  bool ReadSnapshot(bool& stale);
  bool ReadTable(std::string_view sql, bool floats);

  std::optional<std::int64_t> ReadStored(SqliteStatement& statement, const std::string& key);
  int WriteStored(SqliteStatement& statement, const std::string& key, std::int64_t value);
  void BeginUnit();
  void EndUnit();
  void AbandonUnit();
  void WriteInUnit(bool isFloat, const std::string& key, std::int64_t value);
  bool Reconnect();
  void NotSaving(const std::string& why);
  std::string ErrorMessage() const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqliteStatement> getInt_;
  std::unique_ptr<SqliteStatement> setInt_;
  std::unique_ptr<SqliteStatement> getFloat_;
  std::unique_ptr<SqliteStatement> setFloat_;
  // What the file held when it could be read but not opened for writing: reads come from here.
  MemoryPrefs stored_;
  // Values whose write was refused (or every value, when there is no file): reads look here
  // first, and every later write takes them along.
  MemoryPrefs unsaved_;
  // The writes of the unit being run, kept until it commits.
  MemoryPrefs unit_;
  int unitDepth_ = 0;
  bool unitOpen_ = false;  // the unit's transaction is open in the file
  std::string unitError_;  // why the unit's writes will not reach the file
  // Whether writes held in memory may be written to the file later: not when they were made
  // from defaults over a file that could not be read.
  bool mayWriteLater_ = true;
  bool saidNotSaving_ = false;
  std::chrono::steady_clock::time_point nextReconnect_{};
};

}  // namespace engine
