/*
 * Wraps one prepared SQLite statement: compile, bind, step through rows, read columns, and
 * finalize on destruction. Parameters count from 1 and columns from 0. To run a statement again,
 * call reset() and bind anew.
 */
#include "server/SqlStatement.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace lumo::shop {

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // Passing the length spares the text a terminating zero. With no tail pointer, anything after
  // the first statement is ignored.
  check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr),
        "prepare");
}

SqlStatement::~SqlStatement() { sqlite3_finalize(statement_); }

SqlStatement& SqlStatement::bind(int index, std::int64_t number) {
  check(sqlite3_bind_int64(statement_, index, number), "bind");
  return *this;
}

SqlStatement& SqlStatement::bind(int index, double number) {
  check(sqlite3_bind_double(statement_, index, number), "bind");
  return *this;
}

SqlStatement& SqlStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may vanish before step().
  check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT),
        "bind");
  return *this;
}

bool SqlStatement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  check(code, "step");
  return false;
}

void SqlStatement::run() {
  while (step()) {
  }
}

void SqlStatement::reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset keeps old bindings; clearing them makes unbound parameters NULL.
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqlStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double SqlStatement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqlStatement::text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  // SQL NULL reads as ""; isNull() tells them apart.
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool SqlStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

void SqlStatement::check(int code, const char* what) const {
  if (code == SQLITE_OK) return;
  throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace lumo::shop
