#pragma once
// The shop's SQLite database: opens (or creates) the file and its tables and hands out
// prepared statements. Callers serialise access; one connection serves the whole service.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/SqlStatement.hpp"

struct sqlite3;

namespace lumo::shop {

class ShopDatabase {
 public:
  explicit ShopDatabase(const std::string& path);
  ~ShopDatabase();
  ShopDatabase(const ShopDatabase&) = delete;
  ShopDatabase& operator=(const ShopDatabase&) = delete;

  SqlStatement prepare(std::string_view sql);
  // Runs one constant statement (schema and transaction control only; no outside values).
  void execute(std::string_view sql);
  std::int64_t lastInsertId() const;
  // True until the catalogue has been seeded.
  bool isEmpty();

  // A value of the key/value table "meta", or `fallback` when it has none.
  std::string meta(std::string_view key, std::string_view fallback = "");
  void setMeta(std::string_view key, std::string_view value);

 private:
  void createSchema();
  void addColumnIfMissing(std::string_view table, std::string_view column, std::string_view type);
  sqlite3* db_ = nullptr;
};

}  // namespace lumo::shop
