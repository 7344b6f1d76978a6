#pragma once
// A prepared SQLite statement: values are only ever bound, never spliced into the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace lumo::shop {

class SqlStatement {
 public:
  SqlStatement(sqlite3* db, std::string_view sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // Parameters are numbered from 1.
  SqlStatement& bind(int index, std::int64_t number);
  SqlStatement& bind(int index, double number);
  SqlStatement& bind(int index, std::string_view text);
  SqlStatement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  SqlStatement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  template <typename T>
    requires(std::is_integral_v<T>)
  SqlStatement& bind(int index, T number) {
    return bind(index, static_cast<std::int64_t>(number));
  }
  template <typename... Values>
  SqlStatement& bindAll(const Values&... values) {
    int index = 0;
    (bind(++index, values), ...);
    return *this;
  }

  // Advances to the next row; false when the statement is done.
  bool step();
  // Runs a statement that gives no rows.
  void run();
  void reset();

  // Columns are numbered from 0.
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  void check(int code, const char* what) const;
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace lumo::shop
