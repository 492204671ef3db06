#include "engine/prefs/SqlitePrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteStatement.h"

namespace engine {

namespace {

// Marks the file as ours in its header, so a database of some other program found under our
// name is recognised as not ours rather than read as empty preferences.
constexpr int kApplicationId = 0x64727674;  // "drvt"
constexpr int kSchemaVersion = 1;

// Another copy of the game may be writing at the same moment; wait for it this long.
constexpr int kBusyTimeoutMs = 2000;

// The files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::string_view kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

bool AnyCompanionExists(const std::filesystem::path& file) {
  std::error_code error;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (std::filesystem::exists(WithSuffix(file, suffix), error)) return true;
  }
  return false;
}

std::string LocalTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the file (and its journal files) to "<name>.corrupt-<time>", adding "-2", "-3", ...
// when a file of that name is already there. Returns the new name, or empty with the reason.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& reason) {
  std::filesystem::path base = WithSuffix(file, ".corrupt-" + LocalTimestamp());
  std::filesystem::path target = base;
  for (int counter = 2; AnyCompanionExists(target); ++counter) {
    target = WithSuffix(base, "-" + std::to_string(counter));
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    std::filesystem::path from = WithSuffix(file, suffix);
    std::error_code error;
    if (!std::filesystem::exists(from, error)) continue;
    std::filesystem::rename(from, WithSuffix(target, suffix), error);
    if (error) {
      reason = "could not rename " + from.string() + ": " + error.message();
      return {};
    }
  }
  return target;
}

// Locks held by another copy of the game and lack of memory pass; they say nothing about the
// file, which must not be moved aside for them.
bool IsPassing(int result) {
  int primary = result & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// SQLite's check reports one problem per line; a log line stays one line.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

std::string Quoted(const std::string& key) {
  return "\"" + key + "\"";
}

// The shortest text that reads back as the same float, for log lines.
std::string Describe(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& file) {
  std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(file));
  prefs->Connect();
  return prefs;
}

std::filesystem::path SqlitePrefs::DefaultDirectory() {
  // Only an absolute XDG_DATA_HOME counts; a relative one would follow the working directory.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return std::filesystem::path(dataHome) / "drivetown";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') {
    return std::filesystem::temp_directory_path() / "drivetown";
  }
  return std::filesystem::path(home) / ".local" / "share" / "drivetown";
}

SqlitePrefs::SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePrefs::~SqlitePrefs() {
  Disconnect();
}

void SqlitePrefs::Connect() {
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  if (error) {
    Log::Error("preferences: cannot create the folder " + file_.parent_path().string() + ": " +
               error.message() + "; this run's settings and progress will not be kept");
    return;
  }

  std::optional<Failure> failure = TryConnect();
  if (!failure) {
    Log::Info("preferences: using " + file_.string());
    return;
  }
  Disconnect();

  if (!failure->fileAtFault || !AnyCompanionExists(file_)) {
    Log::Error("preferences: cannot use " + file_.string() + ": " + failure->reason +
               "; this run's settings and progress will not be kept");
    return;
  }

  std::string moveProblem;
  std::filesystem::path aside = MoveAside(file_, moveProblem);
  if (aside.empty()) {
    Log::Error("preferences: " + file_.string() + " " + failure->reason +
               ", and it cannot be set aside (" + moveProblem +
               "); this run's settings and progress will not be kept");
    return;
  }
  Log::Error("preferences: " + file_.string() + " " + failure->reason + "; moved it to " +
             aside.string() + " and starting with default settings");

  failure = TryConnect();
  if (failure) {
    Disconnect();
    Log::Error("preferences: cannot create a new " + file_.string() + ": " + failure->reason +
               "; this run's settings and progress will not be kept");
  }
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::TryConnect() {
  int result =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    return Failure{"cannot be opened (" + ErrorMessage() + ")"};
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) return Failure{"cannot be written to"};

  // Only reads until the contents are known to be ours: a file that is moved aside must keep
  // the bytes it had.
  bool isNew = false;
  if (std::optional<Failure> failure = CheckContents(isNew)) return failure;
  if (!isNew) {
    if (std::optional<Failure> failure = PrepareStatements()) return failure;
  }

  // WAL: a commit is one append to the log, and a process killed mid-write leaves the last
  // committed state. NORMAL syncs the log only at checkpoints: every returned write survives
  // the process being killed (the common end of a game on a phone); power loss may roll back
  // the last few writes but never damages the file. FULL would add a disk sync to every write
  // on the main thread.
  SqliteStatement journal(db_, "PRAGMA journal_mode = WAL");
  std::string mode =
      journal.Prepared() && journal.Step() == SQLITE_ROW ? journal.ColumnText(0) : "";
  journal.Reset();
  if (mode != "wal") {
    Log::Warning("preferences: " + file_.string() +
                 " cannot use a write-ahead log (journal mode \"" + mode +
                 "\"); writes are still committed one by one");
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure{"refuses its settings (" + ErrorMessage() + ")", false};
  }

  if (isNew) {
    if (std::optional<Failure> failure = CreateSchema()) return failure;
    return PrepareStatements();
  }
  return std::nullopt;
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::CheckContents(bool& isNew) {
  // Reads one integer a statement gives, or fails saying what was being asked.
  auto readNumber = [this](std::string_view sql, std::int64_t& value) -> std::optional<Failure> {
    SqliteStatement statement(db_, sql);
    int result = statement.Prepared() ? statement.Step() : sqlite3_errcode(db_);
    if (result != SQLITE_ROW)
      return Failure{"cannot be read (" + ErrorMessage() + ")", !IsPassing(result)};
    value = statement.ColumnInt64(0);
    return std::nullopt;
  };

  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  std::int64_t objects = 0;
  if (auto failure = readNumber("PRAGMA application_id", applicationId)) return failure;
  if (auto failure = readNumber("PRAGMA user_version", version)) return failure;
  if (auto failure = readNumber("SELECT count(*) FROM sqlite_schema", objects)) return failure;

  SqliteStatement check(db_, "PRAGMA quick_check");
  int result = check.Prepared() ? check.Step() : sqlite3_errcode(db_);
  if (result != SQLITE_ROW) {
    return Failure{"cannot be checked (" + ErrorMessage() + ")", !IsPassing(result)};
  }
  std::string verdict = OnOneLine(check.ColumnText(0));
  if (verdict != "ok") return Failure{"is damaged (" + verdict + ")"};

  // A zero-length or freshly made file: nothing was ever stored.
  isNew = applicationId == 0 && version == 0 && objects == 0;
  if (isNew) return std::nullopt;
  if (applicationId != kApplicationId) return Failure{"is not a preferences file of this game"};
  if (version != kSchemaVersion) {
    return Failure{"has layout version " + std::to_string(version) + ", expected " +
                   std::to_string(kSchemaVersion)};
  }
  return std::nullopt;
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::CreateSchema() {
  // Floats are kept as their bit pattern: SQLite turns NaN into NULL and may store a
  // whole-number REAL such as -0.0 as the integer 0, and the game must get back exactly what it
  // wrote.
  std::string schema =
      "BEGIN;"
      "CREATE TABLE ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE floats(key TEXT PRIMARY KEY NOT NULL, bits INTEGER NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id = " +
      std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
      ";COMMIT;";
  if (sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The file was empty and is not to blame: a full disk, say.
    Failure failure{"cannot be set up (" + ErrorMessage() + ")", false};
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }
  return std::nullopt;
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::PrepareStatements() {
  getInt_ = std::make_unique<SqliteStatement>(db_, "SELECT value FROM ints WHERE key = ?1");
  setInt_ = std::make_unique<SqliteStatement>(
      db_, "INSERT OR REPLACE INTO ints(key, value) VALUES(?1, ?2)");
  getFloat_ = std::make_unique<SqliteStatement>(db_, "SELECT bits FROM floats WHERE key = ?1");
  setFloat_ = std::make_unique<SqliteStatement>(
      db_, "INSERT OR REPLACE INTO floats(key, bits) VALUES(?1, ?2)");
  for (const SqliteStatement* statement :
       {getInt_.get(), setInt_.get(), getFloat_.get(), setFloat_.get()}) {
    if (!statement->Prepared()) return Failure{"has the wrong tables (" + statement->Error() + ")"};
  }
  return std::nullopt;
}

void SqlitePrefs::Disconnect() {
  getInt_.reset();
  setInt_.reset();
  getFloat_.reset();
  setFloat_.reset();
  sqlite3_close(db_);
  db_ = nullptr;
}

int SqlitePrefs::GetInt(const std::string& key, int defaultValue) {
  if (std::optional<int> unsaved = unsaved_.FindInt(key)) return *unsaved;
  if (db_ == nullptr) return defaultValue;
  std::optional<std::int64_t> stored = ReadStored(*getInt_, key);
  if (!stored) return defaultValue;
  if (*stored < std::numeric_limits<int>::min() || *stored > std::numeric_limits<int>::max()) {
    Log::Error("preferences: int " + Quoted(key) + " holds " + std::to_string(*stored) +
               ", which does not fit; reading it as " + std::to_string(defaultValue));
    return defaultValue;
  }
  return static_cast<int>(*stored);
}

void SqlitePrefs::SetInt(const std::string& key, int value) {
  if (db_ != nullptr && WriteStored(*setInt_, key, value, std::to_string(value))) {
    unsaved_.EraseInt(key);
    RetryUnsaved();
  } else {
    unsaved_.SetInt(key, value);
  }
}

float SqlitePrefs::GetFloat(const std::string& key, float defaultValue) {
  if (std::optional<float> unsaved = unsaved_.FindFloat(key)) return *unsaved;
  if (db_ == nullptr) return defaultValue;
  std::optional<std::int64_t> stored = ReadStored(*getFloat_, key);
  if (!stored) return defaultValue;
  if (*stored < 0 || *stored > std::numeric_limits<std::uint32_t>::max()) {
    Log::Error("preferences: float " + Quoted(key) + " holds " + std::to_string(*stored) +
               ", which is not a float's bits; reading it as " + Describe(defaultValue));
    return defaultValue;
  }
  return std::bit_cast<float>(static_cast<std::uint32_t>(*stored));
}

void SqlitePrefs::SetFloat(const std::string& key, float value) {
  if (db_ != nullptr &&
      WriteStored(*setFloat_, key, std::bit_cast<std::uint32_t>(value), Describe(value))) {
    unsaved_.EraseFloat(key);
    RetryUnsaved();
  } else {
    unsaved_.SetFloat(key, value);
  }
}

std::string SqlitePrefs::Name() const {
  if (db_ == nullptr) return "in-memory preferences (" + file_.string() + " unusable)";
  return "preferences file " + file_.string();
}

std::optional<std::int64_t> SqlitePrefs::ReadStored(SqliteStatement& statement,
                                                    const std::string& key) {
  statement.Bind(1, key);
  int result = statement.Step();
  std::optional<std::int64_t> value;
  if (result == SQLITE_ROW && statement.ColumnType(0) == SQLITE_INTEGER) {
    value = statement.ColumnInt64(0);
  } else if (result == SQLITE_ROW) {
    Log::Error("preferences: " + Quoted(key) + " holds \"" + statement.ColumnText(0) +
               "\", not a number; reading the default");
  } else if (result != SQLITE_DONE) {
    Log::Error("preferences: cannot read " + Quoted(key) + " from " + file_.string() + " (" +
               ErrorMessage() + "); reading the default");
  }
  statement.Reset();
  return value;
}

bool SqlitePrefs::WriteStored(SqliteStatement& statement, const std::string& key,
                              std::int64_t value, std::string_view shownValue) {
  statement.Bind(1, key);
  statement.Bind(2, value);
  int result = statement.Step();
  statement.Reset();
  if (result == SQLITE_DONE) return true;
  Log::Error("preferences: cannot save " + Quoted(key) + " = " + std::string(shownValue) + " to " +
             file_.string() + " (" + ErrorMessage() +
             "); keeping it for this run and trying again after the next write");
  return false;
}

void SqlitePrefs::RetryUnsaved() {
  if (unsaved_.Empty()) return;
  // Copies: a successful retry erases from the maps being walked.
  for (auto [key, value] : std::map<std::string, int>(unsaved_.Ints())) {
    if (!WriteStored(*setInt_, key, value, std::to_string(value))) return;
    unsaved_.EraseInt(key);
  }
  for (auto [key, value] : std::map<std::string, float>(unsaved_.Floats())) {
    if (!WriteStored(*setFloat_, key, std::bit_cast<std::uint32_t>(value), Describe(value))) {
      return;
    }
    unsaved_.EraseFloat(key);
  }
}

std::string SqlitePrefs::ErrorMessage() const {
  if (db_ == nullptr) return "out of memory";
  return sqlite3_errmsg(db_);
}

}  // namespace engine
