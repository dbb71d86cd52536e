#pragma once
// A thin hold on SQLite's C interface: a connection and prepared statements
// that bind every value as a parameter (no statement is ever built from a
// value), texts in UTF-8 both ways. A statement owns its prepared handle and
// finalizes it; the connection is the caller's and must outlive every
// statement made on it. Both are for the thread that made them.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace lexor::journal_db {

class statement {
 public:
  statement() = default;
  // Prepares sql on db; a failure is kept in prepared(), and step() then
  // gives it.
  statement(sqlite3* db, std::string_view sql);
  ~statement();
  statement(statement&& other) noexcept;
  statement& operator=(statement&& other) noexcept;
  statement(const statement&) = delete;
  statement& operator=(const statement&) = delete;

  // The result of preparing it (SQLITE_OK when it can run).
  int prepared() const { return prepared_; }

  // Parameters are numbered from 1; every bind is checked at step().
  statement& bind(int index, std::int64_t value);
  statement& bind(int index, text_view value);
  statement& bind(int index, std::string_view value);  // UTF-8 as it is
  statement& bind_blob(int index, const std::vector<std::uint8_t>& bytes);
  statement& bind_null(int index);

  // SQLITE_ROW, SQLITE_DONE or the error (an extended code).
  int step();
  // Runs it to its end; SQLITE_DONE or the error.
  int run();
  // Makes it ready to run again, its parameters unbound.
  void reset();

  // The columns of the row the last step() gave (SQLITE_ROW); 0-based.
  std::int64_t integer(int column) const;
  bool is_null(int column) const;
  // A text column; a value that is not well-formed UTF-8 reads with U+FFFD
  // in place of each bad byte, never as a failure.
  text text_of(int column) const;
  std::string utf8_of(int column) const;
  std::vector<std::uint8_t> blob_of(int column) const;

 private:
  sqlite3_stmt* handle_ = nullptr;
  int prepared_ = SQLITE_MISUSE;
  int bind_failure_ = SQLITE_OK;
};

// Runs SQL without parameters (the schema, pragmas, transactions); the
// result code.
int execute(sqlite3* db, const char* sql);

// The one integer a pragma or a query gives; nullopt on failure, with the
// code in *code when given.
std::optional<std::int64_t> single_integer(sqlite3* db, std::string_view sql, int* code = nullptr);

}  // namespace lexor::journal_db
