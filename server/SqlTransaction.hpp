#pragma once
// One write transaction: rolled back unless commit() was called.
namespace lumo::shop {

class ShopDatabase;

class SqlTransaction {
 public:
  explicit SqlTransaction(ShopDatabase& db);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  void commit();

 private:
  ShopDatabase& db_;
  bool open_ = true;
};

}  // namespace lumo::shop
