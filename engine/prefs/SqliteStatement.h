#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One prepared SQLite statement, prepared once and run many times with bound parameters.
// Each run is Bind..., Step until done, Reset; Reset also ends the read a SELECT keeps open, so
// a finished statement never holds the database.
class SqliteStatement {
 public:
  // Check Prepared() afterwards; on failure Error() says why.
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Parameters count from 1, as in "?1".
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  // An SQLite result code: SQLITE_ROW while rows come, SQLITE_DONE at the end, else an error.
  int Step();
  void Reset();

  // Columns count from 0. ColumnType gives SQLITE_INTEGER, SQLITE_TEXT, ...
  int ColumnType(int column) const;
  std::int64_t ColumnInt64(int column) const;
  std::string ColumnText(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  std::string error_;
};

}  // namespace engine
