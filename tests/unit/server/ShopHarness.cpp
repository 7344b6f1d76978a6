/*
 * Starts a shop server for a test, registers customers and exchanges form posts and JSON with it.
 * The constructor settles the options, starts the server, and only then builds the client and a
 * second database connection, since both need what the server has set up. Requests pass from
 * request() through postForm() to the server, and the answer's body comes back parsed. Members
 * that take no client share one connection, so threads use newClient() and the static forms. The
 * destructor releases the database before deleting its folder.
 */
#include "ShopHarness.hpp"

#include "TestCertificate.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

std::filesystem::path makeTemporaryFolder() {
  // mkdtemp replaces the six X characters in place, so the string needs writable storage and holds
  // the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "lumo-shop-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace

ShopHarness::ShopHarness() : ShopHarness(Options{}) {}

ShopHarness::ShopHarness(Options options) : folder_(makeTemporaryFolder()) {
  // Extra arguments are parsed first, so the settings assigned below win over the same ones given
  // there.
  lumo::shop::ServerOptions serverOptions = lumo::shop::ServerOptions::parse(options.arguments);
  // Port 0 lets the system pick a free port, so shops can run side by side; start() reports the
  // actual one.
  serverOptions.port = 0;
  serverOptions.database = (folder_ / "shop.db").string();
  serverOptions.seedProducts = options.seedProducts;
  serverOptions.seedCategory = options.seedCategory;
  serverOptions.faultRate = options.faultRate;
  serverOptions.fastHash = true;
  if (options.https) {
    serverOptions.certificate = (folder_ / "cert.pem").string();
    serverOptions.privateKey = (folder_ / "key.pem").string();
    // The files must exist before the server is built with their paths.
    TestCertificate::write(serverOptions.certificate, serverOptions.privateKey);
  }
  server_ = std::make_unique<lumo::shop::ShopServer>(serverOptions);
  const int port = server_->start();
  url_ = (options.https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port);
  client_ = newClient();
  db_ = std::make_unique<lumo::shop::ShopDatabase>(serverOptions.database);
}

ShopHarness::~ShopHarness() {
  // Both users of the database file are closed before the folder goes. The error code keeps a
  // failed removal from throwing out of the destructor.
  db_.reset();
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::unique_ptr<httplib::Client> ShopHarness::newClient() const {
  auto client = std::make_unique<httplib::Client>(url_);
  // The https certificate is the one written by the constructor, so clients accept it without
  // verification.
  client->enable_server_certificate_verification(false);
  return client;
}

boost::json::object ShopHarness::request(const std::string& action, const boost::json::object& options) {
  return request(*client_, action, options);
}

boost::json::object ShopHarness::request(httplib::Client& client, const std::string& action,
                                         const boost::json::object& options) {
  const boost::json::object envelope{{"lang", "hu"}, {"action", action}, {"options", options}};
  // The envelope travels as text in the form field "data". An answer that is not JSON becomes
  // null, which records a test failure and gives an empty object.
  const auto answer = lumo::json::parseOr(postForm(client, {{"data", boost::json::serialize(envelope)}}), nullptr);
  EXPECT_TRUE(answer.is_object()) << action << " gave no JSON object";
  return answer.is_object() ? answer.as_object() : boost::json::object{};
}

std::string ShopHarness::postForm(const httplib::Params& fields) { return postForm(*client_, fields); }

std::string ShopHarness::postForm(httplib::Client& client, const httplib::Params& fields) {
  const auto result = client.Post("/appservice/App.php", fields);
  // Only a missing answer throws; an HTTP error status still gives its body.
  if (!result) throw std::runtime_error("the shop did not answer");
  return result->body;
}

httplib::Result ShopHarness::get(const std::string& path) { return client_->Get(path); }

ShopHarness::Customer ShopHarness::registerCustomer(const std::string& email, const std::string& password) {
  const auto answer = request("createNewCustomer", {{"passwd", password},
                                                    {"lastname", "Kovács"},
                                                    {"firstname", "Anna"},
                                                    {"email", email},
                                                    {"id_lang", "2"},
                                                    {"id_group", "1"},
                                                    {"id_gender", "1"},
                                                    {"id_country", "1"},
                                                    {"birthday", "Thu Jan 01 1970"}});
  // A successful registration also carries the customer's record under this name; without it there
  // is no id or key to go on with.
  const auto* record = answer.if_contains("reqUserUpdate");
  if (!record || !record->is_object()) throw std::runtime_error("registration failed for " + email);
  return {std::string(record->at("id_customer").as_string()), std::string(record->at("secure_key").as_string()),
          record->as_object()};
}

// Works on its own copy of the options and overwrites an id or key already in them.
boost::json::object ShopHarness::as(const Customer& customer, boost::json::object options) {
  options["id_customer"] = customer.id;
  options["secure_key"] = customer.key;
  return options;
}

const boost::json::value* ShopHarness::path(const boost::json::object& root,
                                            std::initializer_list<std::string_view> keys) {
  const boost::json::object* current = &root;
  const boost::json::value* found = nullptr;
  for (const auto key : keys) {
    if (!current) return nullptr;
    found = current->if_contains(key);
    if (!found) return nullptr;
    // Null when the value is not an object. That is fine for the last key, whose value may be of
    // any kind, but a further key then ends the walk with nullptr.
    current = found->if_object();
  }
  return found;
}

// A missing member or an empty text gives no records, and a single object gives one. List elements
// must be objects, or as_object() throws.
std::vector<boost::json::object> ShopHarness::records(const boost::json::value* v) {
  std::vector<boost::json::object> out;
  if (v && v->is_array()) {
    for (const auto& e : v->as_array()) out.push_back(e.as_object());
  } else if (v && v->is_object()) {
    out.push_back(v->as_object());
  }
  return out;
}
