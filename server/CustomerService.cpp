/*
 * Registers, signs in and authenticates customers against the customer table, and turns a stored
 * row into the client's record. create() and login() test the cheap conditions first, then give up
 * the service's lock for the hash alone, and use the database only while they hold it.
 * authenticate() and record() hash nothing and never release the lock.
 */
#include "server/CustomerService.hpp"

#include <sodium.h>

#include <regex>

#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

// Built once before main(): building them lazily on request threads races on the locale.
const std::regex kEmail(R"([^@\s]+@[^@\s]+\.[^@\s]+)");

// These limits count bytes, not characters, so an accented letter in UTF-8 takes two or more.
constexpr std::size_t kShortestPassword = 8;
constexpr std::size_t kLongestPassword = 1024;
constexpr std::size_t kLongestName = 64;

bool plausibleEmail(const std::string& email) {
  // The length is tested first, so the regex never runs on more than 254 bytes. regex_match must
  // cover the whole text, which refuses an address with anything before or after it.
  return email.size() <= 254 && std::regex_match(email, kEmail);
}

bool plausibleName(const std::string& name) {
  // A name made only of spaces is refused like an empty one.
  return !name.empty() && name.size() <= kLongestName &&
         name.find_first_not_of(' ') != std::string::npos;
}

// Customer data arrives as texts only; anything else counts as missing.
std::string member(const boost::json::object& options, std::string_view key) {
  const auto* v = options.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

bool sameKey(const std::string& a, const std::string& b) {
  // sodium_memcmp takes the same time wherever the first difference lies, so the time tells
  // nothing about how much of a key was right. It reads a.size() bytes from both sides, hence the
  // size test before it.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Releases the service's lock for the length of a password hash and takes it back.
class Unlocked {
 public:
  explicit Unlocked(std::unique_lock<std::mutex>& lock) : lock_(lock) { lock_.unlock(); }
  // Runs on an exception too, so a hash that throws still leaves the caller with the lock held.
  ~Unlocked() { lock_.lock(); }
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  std::unique_lock<std::mutex>& lock_;
};

}  // namespace

CustomerService::CustomerService(ShopDatabase& db, HashingPool& hashing) : db_(db), hashing_(hashing) {}

std::optional<std::int64_t> CustomerService::create(const boost::json::object& options,
                                                    std::unique_lock<std::mutex>& lock) {
  const std::string email = member(options, "email");
  const std::string password = member(options, "passwd");
  const std::string firstname = member(options, "firstname");
  const std::string lastname = member(options, "lastname");
  const std::string birthday = member(options, "birthday");
  // Everything is checked before the hash, so a refused record costs no hashing. The birthday may
  // be empty and shares the length limit of names.
  if (!plausibleEmail(email) || password.size() < kShortestPassword ||
      password.size() > kLongestPassword || !plausibleName(firstname) ||
      !plausibleName(lastname) || birthday.size() > kLongestName) {
    return std::nullopt;
  }
  std::string hash;
  {
    // The inner block ends the release, so the lock is back before the database is used.
    Unlocked unlocked(lock);
    hash = hashing_.hash(password);
  }
  // Asked after the hash, not before: another registration could take the same address while the
  // lock was free.
  auto taken = db_.prepare("SELECT 1 FROM customer WHERE email = ?");
  if (taken.bind(1, email).step()) return std::nullopt;
  const std::string stamp = RecordShapes::now();
  const auto idLang = RecordShapes::idOf(options.if_contains("id_lang"));
  const auto idGender = RecordShapes::idOf(options.if_contains("id_gender"));
  const auto idGroup = RecordShapes::idOf(options.if_contains("id_group"));
  // The bound values follow the column order. A language or group id of 0 is stored as 1, while a
  // gender of 0 stays 0. Both dates get the same stamp.
  db_.prepare(
         "INSERT INTO customer(email, passwd_hash, secure_key, firstname, lastname, birthday, "
         "id_lang, id_gender, id_group, date_add, date_upd) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(email, hash, PasswordHasher::randomKey(), firstname, lastname,
               birthday, idLang ? idLang : 1, idGender, idGroup ? idGroup : 1, stamp, stamp)
      .run();
  // Read within the same hold of the lock as the insert, so that no other request's insert comes
  // between them.
  return db_.lastInsertId();
}

std::optional<std::int64_t> CustomerService::login(const boost::json::object& options,
                                                   std::unique_lock<std::mutex>& lock) {
  const std::string email = member(options, "email");
  const std::string password = member(options, "passw");
  // Only the upper length limit applies here; a password too short to register is simply checked
  // and does not match.
  if (email.empty() || password.size() > kLongestPassword) return std::nullopt;
  // The account is fetched into strings of its own and its statement is finished before the lock
  // goes, so the hash works on nothing that the lock guards.
  const auto account = accountOf(email);
  Unlocked unlocked(lock);
  const bool matches = account ? hashing_.verify(account->passwordHash, password) : hashing_.verifyUnknown(password);
  return matches ? std::optional(account->id) : std::nullopt;
}

std::optional<CustomerService::Account> CustomerService::accountOf(const std::string& email) {
  auto found = db_.prepare("SELECT id, passwd_hash FROM customer WHERE email = ?");
  if (!found.bind(1, email).step()) return std::nullopt;
  return Account{found.integer(0), found.text(1)};
}

std::optional<std::int64_t> CustomerService::authenticate(const boost::json::object& options) {
  const auto id = RecordShapes::idOf(options.if_contains("id_customer"));
  const std::string key = member(options, "secure_key");
  // An id of 0 stands for none, and an empty key is refused before it can be compared with a
  // stored one.
  if (id == 0 || key.empty()) return std::nullopt;
  auto found = db_.prepare("SELECT secure_key FROM customer WHERE id = ?");
  if (!found.bind(1, id).step()) return std::nullopt;
  if (!sameKey(found.text(0), key)) return std::nullopt;
  return id;
}

// Gives an empty object for an unknown customer. The id goes out under two names, the stored
// id_group as "id_default_group", and "active" and "newsletter" are fixed texts, not columns.
boost::json::object CustomerService::record(std::int64_t customerId) {
  auto row = db_.prepare(
      "SELECT id, secure_key, firstname, lastname, email, birthday, id_lang, id_gender, id_group, "
      "date_add, date_upd FROM customer WHERE id = ?");
  if (!row.bind(1, customerId).step()) return {};
  return {
      {"id", RecordShapes::idText(row.integer(0))},
      {"id_customer", RecordShapes::idText(row.integer(0))},
      {"secure_key", row.text(1)},
      {"firstname", row.text(2)},
      {"lastname", row.text(3)},
      {"email", row.text(4)},
      {"birthday", row.text(5)},
      {"id_lang", RecordShapes::idText(row.integer(6))},
      {"id_gender", RecordShapes::idText(row.integer(7))},
      {"id_default_group", RecordShapes::idText(row.integer(8))},
      {"active", "1"},
      {"newsletter", "0"},
      {"date_add", row.text(9)},
      {"date_upd", row.text(10)},
  };
}

}  // namespace lumo::shop
