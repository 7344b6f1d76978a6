#include "server/ShopDatabase.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace lumo::shop {

namespace {

// This script runs at each opening, so its statements must be harmless to repeat. Some rules of
// the shop are held here: an order's cart is unique, so one cart gives at most one order, and
// e-mail addresses that differ only in ASCII letter case count as the same customer. A combination
// has one combination_attribute row per attribute, so a colour with a size takes two. Order lines
// store their own name, reference and prices, which later changes to the product row leave
// untouched.
constexpr std::string_view kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS lang (
  id INTEGER PRIMARY KEY, iso_code TEXT NOT NULL, name TEXT NOT NULL, position INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS category (
  id INTEGER PRIMARY KEY, id_parent INTEGER NOT NULL, position INTEGER NOT NULL,
  active INTEGER NOT NULL, level_depth INTEGER NOT NULL, color TEXT NOT NULL,
  name_hu TEXT NOT NULL, name_en TEXT NOT NULL, date_upd TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attribute_group (
  id INTEGER PRIMARY KEY, is_color_group INTEGER NOT NULL, position INTEGER NOT NULL,
  name_hu TEXT NOT NULL, name_en TEXT NOT NULL, date_upd TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attribute (
  id INTEGER PRIMARY KEY, id_attribute_group INTEGER NOT NULL REFERENCES attribute_group(id),
  color TEXT NOT NULL, position INTEGER NOT NULL,
  name_hu TEXT NOT NULL, name_en TEXT NOT NULL, date_upd TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS product (
  id INTEGER PRIMARY KEY, active INTEGER NOT NULL, reference TEXT NOT NULL,
  price TEXT NOT NULL, my_price TEXT NOT NULL, id_category_default INTEGER NOT NULL,
  name_hu TEXT NOT NULL, name_en TEXT NOT NULL, description_hu TEXT NOT NULL,
  description_en TEXT NOT NULL, date_upd TEXT NOT NULL, date_add TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS product_category (
  id_product INTEGER NOT NULL REFERENCES product(id), id_category INTEGER NOT NULL,
  position INTEGER NOT NULL, PRIMARY KEY (id_product, id_category));
-- image.banner: the picture's shape (0 upright product picture, 1 promotion banner,
-- 2 wide product picture).
CREATE TABLE IF NOT EXISTS image (
  id INTEGER PRIMARY KEY, id_product INTEGER NOT NULL REFERENCES product(id),
  position INTEGER NOT NULL, id_attribute INTEGER NOT NULL, banner INTEGER NOT NULL,
  caption TEXT NOT NULL, color TEXT NOT NULL, date_upd TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS combination (
  id INTEGER PRIMARY KEY, id_product INTEGER NOT NULL REFERENCES product(id),
  quantity INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS combination_attribute (
  id_combination INTEGER NOT NULL REFERENCES combination(id),
  id_attribute INTEGER NOT NULL REFERENCES attribute(id),
  PRIMARY KEY (id_combination, id_attribute));
CREATE TABLE IF NOT EXISTS carrier (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, delay_hu TEXT NOT NULL, delay_en TEXT NOT NULL,
  price TEXT NOT NULL, active INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS country (
  id INTEGER PRIMARY KEY, iso_code TEXT NOT NULL, name_hu TEXT NOT NULL, name_en TEXT NOT NULL,
  active INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS word (key TEXT PRIMARY KEY, hu TEXT NOT NULL, en TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS customer (
  id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE, passwd_hash TEXT NOT NULL,
  secure_key TEXT NOT NULL, firstname TEXT NOT NULL, lastname TEXT NOT NULL,
  birthday TEXT NOT NULL, id_lang INTEGER NOT NULL, id_gender INTEGER NOT NULL,
  id_group INTEGER NOT NULL, date_add TEXT NOT NULL, date_upd TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS address (
  id INTEGER PRIMARY KEY, id_customer INTEGER NOT NULL REFERENCES customer(id),
  id_country INTEGER NOT NULL, alias TEXT NOT NULL, company TEXT NOT NULL,
  firstname TEXT NOT NULL, lastname TEXT NOT NULL, address1 TEXT NOT NULL,
  address2 TEXT NOT NULL, postcode TEXT NOT NULL, city TEXT NOT NULL, other TEXT NOT NULL,
  phone TEXT NOT NULL, phone_mobile TEXT NOT NULL, date_add TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS cart (
  id INTEGER PRIMARY KEY, id_customer INTEGER NOT NULL REFERENCES customer(id),
  id_carrier INTEGER NOT NULL, id_address_delivery INTEGER NOT NULL,
  id_address_invoice INTEGER NOT NULL, id_lang INTEGER NOT NULL, id_currency INTEGER NOT NULL,
  date_add TEXT NOT NULL, date_upd TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS cart_row (
  id_cart INTEGER NOT NULL REFERENCES cart(id), position INTEGER NOT NULL,
  id_product INTEGER NOT NULL, id_product_attribute INTEGER NOT NULL, quantity INTEGER NOT NULL,
  PRIMARY KEY (id_cart, position));
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY, id_cart INTEGER NOT NULL UNIQUE REFERENCES cart(id),
  id_customer INTEGER NOT NULL REFERENCES customer(id), id_carrier INTEGER NOT NULL,
  id_address_delivery INTEGER NOT NULL, id_address_invoice INTEGER NOT NULL,
  module TEXT NOT NULL, payment TEXT NOT NULL, total_products REAL NOT NULL,
  total_products_wt REAL NOT NULL, total_shipping REAL NOT NULL, total_paid REAL NOT NULL,
  valid INTEGER NOT NULL, date_add TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS order_detail (
  id_order INTEGER NOT NULL REFERENCES orders(id), id_product INTEGER NOT NULL,
  id_product_attribute INTEGER NOT NULL, quantity INTEGER NOT NULL, name TEXT NOT NULL,
  reference TEXT NOT NULL, unit_price_tax_excl REAL NOT NULL, unit_price_tax_incl REAL NOT NULL);
CREATE INDEX IF NOT EXISTS product_category_by_category ON product_category(id_category);
CREATE INDEX IF NOT EXISTS image_by_product ON image(id_product);
CREATE INDEX IF NOT EXISTS product_by_stamp ON product(date_upd);
CREATE INDEX IF NOT EXISTS image_by_stamp ON image(date_upd);
CREATE INDEX IF NOT EXISTS combination_by_product ON combination(id_product);
CREATE INDEX IF NOT EXISTS address_by_customer ON address(id_customer);
CREATE INDEX IF NOT EXISTS cart_by_customer ON cart(id_customer);
)SQL";

// The database holds password hashes and addresses: only the shop's own user may read it.
// SQLite gives its -wal and -shm files the mode of the database file.
void keepPrivate(const std::string& path) {
  // To SQLite an empty path means a temporary database and ":memory:" one held in memory, so there
  // is no named file to protect.
  if (path.empty() || path.front() == ':') return;
  // Creating the file here with mode 0600 means it never exists with wider permissions, as it
  // could if SQLite created it under a loose umask.
  const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A failure is not reported here; sqlite3_open tries the same path next, and its own failure
  // becomes the exception.
  if (file < 0) return;
  // The mode given to open() counts only for a new file, so a database that already existed is
  // narrowed here.
  fchmod(file, 0600);
  ::close(file);
  // Companion files may remain from an earlier run with wider modes. When they do not exist chmod
  // simply fails, and the result is ignored.
  for (const char* companion : {"-wal", "-shm"}) chmod((path + companion).c_str(), 0600);
}

}  // namespace

ShopDatabase::ShopDatabase(const std::string& path) {
  // This has to come before sqlite3_open: closing any descriptor of a file drops the POSIX locks
  // the process holds on it, including those SQLite would have taken.
  keepPrivate(path);
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and a null one when it could not
    // allocate it. The message belongs to the handle, so it is copied before the close; closing
    // null does nothing.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open database " + path + ": " + message);
  }
  // Foreign keys are normally off in SQLite and are set per connection, so the REFERENCES clauses
  // depend on this line. With WAL, synchronous=NORMAL saves syncs: a power loss may undo the
  // latest commits but does not corrupt the file.
  execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  createSchema();
}

// sqlite3_close refuses to close while prepared statements are unfinalised, so statements from
// prepare() must be gone before the database is.
ShopDatabase::~ShopDatabase() { sqlite3_close(db_); }

SqlStatement ShopDatabase::prepare(std::string_view sql) { return SqlStatement(db_, sql); }

void ShopDatabase::execute(std::string_view sql) {
  char* error = nullptr;
  // A string_view need not end in a null byte, which sqlite3_exec requires, hence the copy.
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // SQLite allocates the error text, so it is copied into a string and then released before the
    // throw.
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + message);
  }
}

std::int64_t ShopDatabase::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

bool ShopDatabase::isEmpty() {
  // SELECT EXISTS yields exactly one row holding 0 or 1, even for an empty table, and it stops at
  // the first product instead of counting them.
  auto statement = prepare("SELECT EXISTS(SELECT 1 FROM product)");
  statement.step();
  return statement.integer(0) == 0;
}

std::string ShopDatabase::meta(std::string_view key, std::string_view fallback) {
  auto statement = prepare("SELECT value FROM meta WHERE key = ?");
  statement.bind(1, key);
  // The fallback is for a missing key only; a stored empty string comes back as an empty string.
  return statement.step() ? statement.text(0) : std::string(fallback);
}

void ShopDatabase::setMeta(std::string_view key, std::string_view value) {
  // The primary key on meta.key triggers the conflict clause, so setting a key twice leaves one
  // row with the later value. "excluded" is SQLite's name for the row that could not be inserted.
  prepare("INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .bindAll(key, value)
      .run();
}

void ShopDatabase::createSchema() {
  // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a column added to the script
  // does not reach older files by itself. The tables must exist before the column check, since
  // ALTER TABLE fails on a missing one.
  execute(kSchema);
  // Databases made before products carried the day they were added.
  addColumnIfMissing("product", "date_add", "TEXT NOT NULL DEFAULT ''");
}

// Table, column and type are the schema's own constants, never outside input.
void ShopDatabase::addColumnIfMissing(std::string_view table, std::string_view column, std::string_view type) {
  auto columns = prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
  if (columns.bindAll(table, column).step()) return;
  execute("ALTER TABLE " + std::string(table) + " ADD COLUMN " + std::string(column) + " " + std::string(type));
}

}  // namespace lumo::shop
