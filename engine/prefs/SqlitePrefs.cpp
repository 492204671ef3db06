#include "engine/prefs/SqlitePrefs.h"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteStatement.h"
#include "engine/prefs/UserFolder.h"
#include "engine/prefs/WalCheck.h"

namespace engine {

namespace {

// Marks the file as ours in its header, so a database of some other program found under our
// name is recognised as not ours rather than read as empty preferences.
constexpr int kApplicationId = 0x64727674;  // "drvt"
constexpr int kSchemaVersion = 1;

// Another copy of the game may be writing at the same moment; wait for it this long.
constexpr int kBusyTimeoutMs = 2000;
// A file that could not be opened for writing is tried again at most this often.
constexpr std::chrono::seconds kReconnectInterval{2};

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

// "<base>", or "<base>-2", "<base>-3", ... when a file of that name (or one of its journal
// files) is already there.
std::filesystem::path FreeName(const std::filesystem::path& base) {
  std::filesystem::path name = base;
  for (int counter = 2; AnyCompanionExists(name); ++counter) {
    name = WithSuffix(base, "-" + std::to_string(counter));
  }
  return name;
}

// Renames the file (and its journal files) to "<name>.corrupt-<time>", adding "-2", "-3", ...
// when a file of that name is already there. Returns the new name, or empty with the reason.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& reason) {
  std::filesystem::path target = FreeName(WithSuffix(file, ".corrupt-" + LocalTimestamp()));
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

// Only these verdicts blame the file itself. Everything else (locks, a full disk, I/O errors,
// missing permissions, lack of memory) passes and says nothing about what the file holds.
bool BlamesTheFile(int result) {
  int primary = result & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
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

// A file name as an SQLite URI path: only these characters mean something there.
std::string UriPath(const std::filesystem::path& file) {
  std::string uri;
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '%') {
      uri += "%25";
    } else if (c == '?') {
      uri += "%3f";
    } else if (c == '#') {
      uri += "%23";
    } else {
      uri += c;
    }
  }
  return uri;
}

// What the table must look like, column by column: name, declared type, not null, key.
struct Column {
  std::string_view name;
  std::string_view type;
};
struct TableLayout {
  std::string_view table;
  Column key;
  Column value;
};
constexpr TableLayout kTables[] = {
    {"ints", {"key", "TEXT"}, {"value", "INTEGER"}},
    {"floats", {"key", "TEXT"}, {"bits", "INTEGER"}},
};

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& file) {
  std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(file));
  prefs->Connect();
  return prefs;
}

std::filesystem::path SqlitePrefs::DefaultDirectory() {
  return UserFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "drivetown";
}

SqlitePrefs::SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePrefs::~SqlitePrefs() {
  if (!Saved() && mayWriteLater_) {
    // One last try, whatever the wait between tries.
    nextReconnect_ = {};
    Atomically([] {});
  }
  if (!Saved()) {
    Log::Error("preferences: closing with " +
               std::to_string(unsaved_.Ints().size() + unsaved_.Floats().size()) +
               " change(s) of this run that never reached " + file_.string());
  }
  Disconnect();
}

void SqlitePrefs::Connect() {
  const bool existed = AnyCompanionExists(file_);
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  if (error) {
    mayWriteLater_ = !existed;
    NotSaving("cannot create the folder " + file_.parent_path().string() + " (" + error.message() +
              "); starting with default settings");
    return;
  }
  KeepDamagedLog();

  std::optional<Failure> failure = TryConnect();
  if (!failure) {
    Log::Info("preferences: using " + file_.string());
    return;
  }
  Disconnect();
  if (!failure->fileAtFault || !existed) {
    PlayFromWhatCanBeRead(existed, failure->reason);
    return;
  }

  std::string moveProblem;
  std::filesystem::path aside = MoveAside(file_, moveProblem);
  if (aside.empty()) {
    mayWriteLater_ = false;
    NotSaving(file_.string() + " " + failure->reason + ", and it cannot be set aside (" +
              moveProblem + "); starting with default settings");
    return;
  }
  Log::Error("preferences: " + file_.string() + " " + failure->reason + "; moved it to " +
             aside.string() + " and starting with default settings");

  failure = TryConnect();
  if (failure) {
    Disconnect();
    NotSaving("cannot create a new " + file_.string() + ": " + failure->reason);
  }
}

void SqlitePrefs::KeepDamagedLog() {
  const std::filesystem::path wal = WithSuffix(file_, "-wal");
  std::optional<WalDamage> damage = FindWalDamage(wal);
  if (!damage) return;
  std::string report = "preferences: the write-ahead log " + wal.string() +
                       " is damaged at frame " + std::to_string(damage->firstBadFrame) + ": " +
                       std::to_string(damage->lostCommits) +
                       " committed change(s) after it cannot be read and are lost";
  const std::filesystem::path copy = FreeName(WithSuffix(wal, ".damaged-" + LocalTimestamp()));
  std::error_code error;
  std::filesystem::copy_file(wal, copy, error);
  if (error) {
    Log::Error(report + "; it cannot be copied (" + error.message() + ")");
  } else {
    Log::Error(report + "; kept a copy in " + copy.string());
  }
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::TryConnect() {
  int result =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    return Failure{"cannot be opened (" + ErrorMessage() + ")", BlamesTheFile(result)};
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) return Failure{"cannot be written to"};

  // The look at the contents and, for a new file, the making of the tables happen under the
  // write lock: a second copy starting at the same moment waits, then finds the store made
  // rather than half made. Only reads until the contents are known to be ours: a file that is
  // moved aside must keep the bytes it had.
  result = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) {
    return Failure{"cannot be read (" + ErrorMessage() + ")", BlamesTheFile(result)};
  }
  bool isNew = false;
  std::optional<Failure> failure = CheckContents(isNew);
  if (!failure && isNew) failure = CreateSchema();
  if (!failure && (result = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    failure = Failure{"cannot be set up (" + ErrorMessage() + ")", BlamesTheFile(result)};
  }
  if (failure) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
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
    return Failure{"refuses its settings (" + ErrorMessage() + ")"};
  }
  return PrepareStatements();
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::CheckContents(bool& isNew) {
  // Reads one integer a statement gives, or fails saying what was being asked.
  auto readNumber = [this](std::string_view sql, std::int64_t& value) -> std::optional<Failure> {
    SqliteStatement statement(db_, sql);
    int result = statement.Prepared() ? statement.Step() : sqlite3_extended_errcode(db_);
    if (result != SQLITE_ROW) {
      return Failure{"cannot be read (" + ErrorMessage() + ")", BlamesTheFile(result)};
    }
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
  int result = check.Prepared() ? check.Step() : sqlite3_extended_errcode(db_);
  if (result != SQLITE_ROW) {
    return Failure{"cannot be checked (" + ErrorMessage() + ")", BlamesTheFile(result)};
  }
  std::string verdict = OnOneLine(check.ColumnText(0));
  if (verdict != "ok") return Failure{"is damaged (" + verdict + ")", true};

  // A zero-length or freshly made file: nothing was ever stored.
  isNew = applicationId == 0 && version == 0 && objects == 0;
  if (isNew) return std::nullopt;
  if (applicationId != kApplicationId) {
    return Failure{"is not a preferences file of this game", true};
  }
  if (version != kSchemaVersion) {
    return Failure{"has layout version " + std::to_string(version) + ", expected " +
                       std::to_string(kSchemaVersion),
                   true};
  }
  return CheckTables();
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::CheckTables() {
  for (const TableLayout& layout : kTables) {
    SqliteStatement info(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)");
    if (!info.Prepared()) return Failure{"cannot be read (" + info.Error() + ")"};
    info.Bind(1, layout.table);
    std::string found;
    bool matches = true;
    int columns = 0;
    int result = SQLITE_ROW;
    while ((result = info.Step()) == SQLITE_ROW) {
      const Column& expected = columns == 0 ? layout.key : layout.value;
      const std::string name = info.ColumnText(0);
      const std::string type = info.ColumnText(1);
      found += (found.empty() ? "" : ", ") + name + " " + type;
      matches = matches && columns < 2 && name == expected.name && type == expected.type &&
                info.ColumnInt64(2) == 1 && info.ColumnInt64(3) == (columns == 0 ? 1 : 0);
      ++columns;
    }
    if (result != SQLITE_DONE) {
      return Failure{"cannot be read (" + ErrorMessage() + ")", BlamesTheFile(result)};
    }
    if (!matches || columns != 2) {
      return Failure{"has the wrong tables (" + std::string(layout.table) + " has " +
                         (found.empty() ? std::string("no columns") : found) + ", expected " +
                         std::string(layout.key.name) + " " + std::string(layout.key.type) + ", " +
                         std::string(layout.value.name) + " " + std::string(layout.value.type) +
                         ")",
                     true};
    }
  }
  return std::nullopt;
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::CreateSchema() {
  // Floats are kept as their bit pattern: SQLite turns NaN into NULL and may store a
  // whole-number REAL such as -0.0 as the integer 0, and the game must get back exactly what it
  // wrote.
  std::string schema =
      "CREATE TABLE ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE floats(key TEXT PRIMARY KEY NOT NULL, bits INTEGER NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id = " +
      std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
      ";";
  if (sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The file was empty and is not to blame: a full disk, say.
    return Failure{"cannot be set up (" + ErrorMessage() + ")"};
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

void SqlitePrefs::PlayFromWhatCanBeRead(bool existed, const std::string& reason) {
  // What just failed is not tried again at the very next write.
  nextReconnect_ = std::chrono::steady_clock::now() + kReconnectInterval;
  std::string why = file_.string() + " " + reason;
  if (!existed) {
    NotSaving(why + "; starting with default settings");
    return;
  }
  bool stale = false;
  if (ReadSnapshot(stale)) {
    // A log that could not be read with the file holds changes newer than what was read; writes
    // made from older values must not overwrite them.
    mayWriteLater_ = !stale;
    NotSaving(why + "; playing from what it holds");
  } else {
    mayWriteLater_ = false;
    NotSaving(why + "; nothing in it can be read either, playing from default settings");
  }
}

bool SqlitePrefs::ReadSnapshot(bool& stale) {
  // A read-only look first; a file whose log cannot be opened (a read-only folder) is read as
  // it stands, without the log.
  for (bool immutable : {false, true}) {
    const std::string uri = "file:" + UriPath(file_) + (immutable ? "?immutable=1" : "?mode=ro");
    bool read = false;
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      bool isNew = false;
      read = !CheckContents(isNew) && (isNew || (ReadTable("SELECT key, value FROM ints", false) &&
                                                 ReadTable("SELECT key, bits FROM floats", true)));
    }
    Disconnect();
    if (read) {
      std::error_code error;
      stale =
          immutable && std::filesystem::file_size(WithSuffix(file_, "-wal"), error) > 0 && !error;
      return true;
    }
    stored_.Clear();
  }
  return false;
}

bool SqlitePrefs::ReadTable(std::string_view sql, bool floats) {
  SqliteStatement rows(db_, sql);
  if (!rows.Prepared()) return false;
  int result = SQLITE_ROW;
  while ((result = rows.Step()) == SQLITE_ROW) {
    if (rows.ColumnType(1) != SQLITE_INTEGER) continue;  // read as the default, as with a file
    const std::int64_t value = rows.ColumnInt64(1);
    if (floats && value >= 0 && value <= std::numeric_limits<std::uint32_t>::max()) {
      stored_.SetFloat(rows.ColumnText(0), std::bit_cast<float>(static_cast<std::uint32_t>(value)));
    } else if (!floats && value >= std::numeric_limits<int>::min() &&
               value <= std::numeric_limits<int>::max()) {
      stored_.SetInt(rows.ColumnText(0), static_cast<int>(value));
    }
  }
  return result == SQLITE_DONE;
}

int SqlitePrefs::GetInt(const std::string& key, int defaultValue) {
  if (std::optional<int> pending = unit_.FindInt(key)) return *pending;
  if (std::optional<int> unsaved = unsaved_.FindInt(key)) return *unsaved;
  if (db_ == nullptr) return stored_.GetInt(key, defaultValue);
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
  if (unitDepth_ > 0) {
    unit_.SetInt(key, value);
    WriteInUnit(false, key, value);
    return;
  }
  if (db_ != nullptr && unsaved_.Empty()) {
    if (WriteStored(*setInt_, key, value) == SQLITE_DONE) return;
    unsaved_.SetInt(key, value);
    NotSaving("cannot save " + Quoted(key) + " = " + std::to_string(value) + " to " +
              file_.string() + " (" + ErrorMessage() + ")");
    return;
  }
  // Refused writes wait: this one goes with them, all in one commit.
  Atomically([&] { SetInt(key, value); });
}

float SqlitePrefs::GetFloat(const std::string& key, float defaultValue) {
  if (std::optional<float> pending = unit_.FindFloat(key)) return *pending;
  if (std::optional<float> unsaved = unsaved_.FindFloat(key)) return *unsaved;
  if (db_ == nullptr) return stored_.GetFloat(key, defaultValue);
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
  const std::int64_t bits = std::bit_cast<std::uint32_t>(value);
  if (unitDepth_ > 0) {
    unit_.SetFloat(key, value);
    WriteInUnit(true, key, bits);
    return;
  }
  if (db_ != nullptr && unsaved_.Empty()) {
    if (WriteStored(*setFloat_, key, bits) == SQLITE_DONE) return;
    unsaved_.SetFloat(key, value);
    NotSaving("cannot save " + Quoted(key) + " = " + Describe(value) + " to " + file_.string() +
              " (" + ErrorMessage() + ")");
    return;
  }
  Atomically([&] { SetFloat(key, value); });
}

void SqlitePrefs::Atomically(const std::function<void()>& change) {
  if (unitDepth_ > 0) {
    ++unitDepth_;
    try {
      change();
    } catch (...) {
      --unitDepth_;
      throw;
    }
    --unitDepth_;
    return;
  }
  BeginUnit();
  try {
    change();
  } catch (...) {
    AbandonUnit();
    throw;
  }
  EndUnit();
}

void SqlitePrefs::BeginUnit() {
  unitDepth_ = 1;
  unitOpen_ = false;
  unitError_.clear();
  if (db_ == nullptr && !Reconnect()) {
    unitError_ = file_.string() + " is not open for writing";
    return;
  }
  // IMMEDIATE takes the write lock now, so what the unit reads stays true until it commits.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    unitError_ = "cannot write to " + file_.string() + " (" + ErrorMessage() + ")";
    return;
  }
  unitOpen_ = true;
  // What was refused before goes first, so that this unit's writes land over it.
  for (const auto& [key, value] : unsaved_.Ints()) WriteInUnit(false, key, value);
  for (const auto& [key, value] : unsaved_.Floats()) {
    WriteInUnit(true, key, std::bit_cast<std::uint32_t>(value));
  }
}

void SqlitePrefs::WriteInUnit(bool isFloat, const std::string& key, std::int64_t value) {
  if (!unitOpen_ || !unitError_.empty()) return;
  if (WriteStored(isFloat ? *setFloat_ : *setInt_, key, value) != SQLITE_DONE) {
    unitError_ =
        "cannot save " + Quoted(key) + " to " + file_.string() + " (" + ErrorMessage() + ")";
  }
}

void SqlitePrefs::EndUnit() {
  unitDepth_ = 0;
  bool committed = false;
  if (unitOpen_ && unitError_.empty()) {
    committed = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed) {
      unitError_ = "cannot commit to " + file_.string() + " (" + ErrorMessage() + ")";
    }
  }
  if (unitOpen_ && !committed) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  unitOpen_ = false;
  if (committed) {
    unit_.Clear();
    if (!unsaved_.Empty() && saidNotSaving_) {
      Log::Info("preferences: saving again; every change of this run is in " + file_.string());
    }
    unsaved_.Clear();
    saidNotSaving_ = false;
    return;
  }
  for (const auto& [key, value] : unit_.Ints()) unsaved_.SetInt(key, value);
  for (const auto& [key, value] : unit_.Floats()) unsaved_.SetFloat(key, value);
  unit_.Clear();
  if (!unsaved_.Empty()) NotSaving(unitError_);
}

void SqlitePrefs::AbandonUnit() {
  // A change that broke off half way leaves nothing behind: neither in the file nor for reads.
  if (unitOpen_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  unitOpen_ = false;
  unitDepth_ = 0;
  unit_.Clear();
}

bool SqlitePrefs::Reconnect() {
  if (!mayWriteLater_) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextReconnect_) return false;
  nextReconnect_ = now + kReconnectInterval;
  if (std::optional<Failure> failure = TryConnect()) {
    Disconnect();
    return false;
  }
  stored_.Clear();
  Log::Info("preferences: " + file_.string() + " can be written again");
  return true;
}

void SqlitePrefs::NotSaving(const std::string& why) {
  if (saidNotSaving_) return;
  saidNotSaving_ = true;
  Log::Error("preferences: progress is not being saved: " + why +
             (mayWriteLater_
                  ? "; keeping this run's changes in memory and saving them as soon as it can"
                  : "; this run's changes will not be kept"));
}

std::string SqlitePrefs::Name() const {
  if (db_ != nullptr) return "preferences file " + file_.string();
  return "in-memory preferences (" + file_.string() + " is not being written)";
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

int SqlitePrefs::WriteStored(SqliteStatement& statement, const std::string& key,
                             std::int64_t value) {
  statement.Bind(1, key);
  statement.Bind(2, value);
  int result = statement.Step();
  statement.Reset();
  return result;
}

std::string SqlitePrefs::ErrorMessage() const {
  if (db_ == nullptr) return "out of memory";
  return sqlite3_errmsg(db_);
}

}  // namespace engine
