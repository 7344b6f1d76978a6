#include "server/SqlTransaction.hpp"

#include "server/ShopDatabase.hpp"

namespace lumo::shop {

SqlTransaction::SqlTransaction(ShopDatabase& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

SqlTransaction::~SqlTransaction() {
  if (!open_) return;
  try {
    db_.execute("ROLLBACK");
  } catch (...) {
    // The connection already ended the transaction itself.
  }
}

void SqlTransaction::commit() {
  db_.execute("COMMIT");
  open_ = false;
}

}  // namespace lumo::shop
