/*
 * Wraps a prepared SQLite statement in an object that owns it, with two helpers for plain SQL.
 * SQLite's errors are kept, not thrown: the constructor stores the prepare code, the binds store
 * their first failure, and step returns either one instead of running. Bind first, then step and
 * read the columns of the row, or call run, which leaves the statement ready for new values.
 */
#include "journal/sqlite_db.h"

#include <utility>

#include "text/utf8.h"

namespace lexor::journal_db {

statement::statement(sqlite3* db, std::string_view sql) {
  // Only the first statement in sql is compiled: the null tail pointer discards the rest.
  prepared_ = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                 &handle_, nullptr);
  if (prepared_ != SQLITE_OK) {
    sqlite3_finalize(handle_);
    handle_ = nullptr;
  }
}

statement::~statement() { sqlite3_finalize(handle_); }

// The source keeps a null handle and SQLITE_MISUSE, so its destructor frees nothing and a later
// step reports the misuse.
statement::statement(statement&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      prepared_(std::exchange(other.prepared_, SQLITE_MISUSE)),
      bind_failure_(std::exchange(other.bind_failure_, SQLITE_OK)) {}

statement& statement::operator=(statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    prepared_ = std::exchange(other.prepared_, SQLITE_MISUSE);
    bind_failure_ = std::exchange(other.bind_failure_, SQLITE_OK);
  }
  return *this;
}

namespace {

int first_failure(int so_far, int now) { return so_far != SQLITE_OK ? so_far : now; }

}  // namespace

statement& statement::bind(int index, std::int64_t value) {
  if (handle_) bind_failure_ = first_failure(bind_failure_, sqlite3_bind_int64(handle_, index, value));
  return *this;
}

statement& statement::bind(int index, text_view value) {
  // The encoded bytes need to last only for this call, as SQLITE_TRANSIENT makes SQLite copy them.
  return bind(index, std::string_view(encode_utf8(value)));
}

statement& statement::bind(int index, std::string_view value) {
  if (handle_)
    bind_failure_ = first_failure(
        bind_failure_,
        sqlite3_bind_text64(handle_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

statement& statement::bind_blob(int index, const std::vector<std::uint8_t>& bytes) {
  if (handle_)
    bind_failure_ = first_failure(
        bind_failure_, sqlite3_bind_blob64(handle_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

statement& statement::bind_null(int index) {
  if (handle_) bind_failure_ = first_failure(bind_failure_, sqlite3_bind_null(handle_, index));
  return *this;
}

int statement::step() {
  // SQL that holds no statement, such as only a comment, prepares with SQLITE_OK but no handle;
  // that becomes SQLITE_MISUSE.
  if (!handle_) return prepared_ == SQLITE_OK ? SQLITE_MISUSE : prepared_;
  if (bind_failure_ != SQLITE_OK) return bind_failure_;
  return sqlite3_step(handle_);
}

int statement::run() {
  int code = step();
  while (code == SQLITE_ROW) code = step();
  // The code is already taken, so the reset cannot change it; success is SQLITE_DONE, not
  // SQLITE_OK.
  reset();
  return code;
}

void statement::reset() {
  if (!handle_) return;
  sqlite3_reset(handle_);
  // sqlite3_reset keeps the bound values; clearing them makes a parameter that is not bound again
  // NULL rather than its old value.
  sqlite3_clear_bindings(handle_);
  bind_failure_ = SQLITE_OK;
}

std::int64_t statement::integer(int column) const { return sqlite3_column_int64(handle_, column); }

bool statement::is_null(int column) const { return sqlite3_column_type(handle_, column) == SQLITE_NULL; }

std::string statement::utf8_of(int column) const {
  // The text call comes first because it may convert the value, and the size must be that of the
  // converted bytes.
  const auto* bytes = sqlite3_column_text(handle_, column);
  const int size = sqlite3_column_bytes(handle_, column);
  if (!bytes || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

text statement::text_of(int column) const {
  const std::string bytes = utf8_of(column);
  if (auto decoded = decode_utf8_with_pairs(bytes)) return *std::move(decoded);
  // Not well-formed (a file written by someone else): each character that
  // decodes is kept, each bad byte shows as U+FFFD.
  text out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    // For the bytes 41 FF 42, FF asks for 4 bytes where 2 are left, so it becomes U+FFFD; going on
    // by one byte then lets 42 be read.
    if (i + length <= bytes.size()) {
      if (auto one = decode_utf8_with_pairs(std::string_view(bytes).substr(i, length))) {
        out += *one;
        i += length;
        continue;
      }
    }
    out += u'\uFFFD';
    ++i;
  }
  return out;
}

std::vector<std::uint8_t> statement::blob_of(int column) const {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(handle_, column));
  const int size = sqlite3_column_bytes(handle_, column);
  if (!bytes || size <= 0) return {};
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::optional<std::int64_t> single_integer(sqlite3* db, std::string_view sql, int* code) {
  statement query(db, sql);
  const int result = query.step();
  // No row gives SQLITE_DONE in *code, so the caller can tell an empty result from an error.
  if (code) *code = result == SQLITE_ROW ? SQLITE_OK : result;
  if (result != SQLITE_ROW) return std::nullopt;
  return query.integer(0);
}

}  // namespace lexor::journal_db
