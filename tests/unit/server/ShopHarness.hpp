#pragma once
// Runs the shop in-process on a free loopback port with a database in a fresh temporary
// folder, and talks to it over real HTTP.
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.hpp"
#include "server/ShopDatabase.hpp"
#include "server/ShopServer.hpp"

class ShopHarness {
 public:
  struct Customer {
    std::string id;
    std::string key;
    boost::json::object record;
  };
  struct Options {
    int seedProducts = 80;
    std::int64_t seedCategory = 0;
    double faultRate = 0;
    bool https = false;
    // Further shop_service arguments, e.g. {"--body-limit", "65536"}.
    std::vector<std::string> arguments = {};
  };

  ShopHarness();
  explicit ShopHarness(Options options);
  ~ShopHarness();

  // Sends {"lang": "hu", "action": action, "options": options} and parses the answer.
  boost::json::object request(const std::string& action, const boost::json::object& options);
  // The same over a connection of the caller's own (for requests from several threads).
  static boost::json::object request(httplib::Client& client, const std::string& action,
                                     const boost::json::object& options);
  // A new client of this shop, for a thread of its own.
  std::unique_ptr<httplib::Client> newClient() const;
  // Posts raw form fields and gives the answer's body.
  std::string postForm(const httplib::Params& fields);
  static std::string postForm(httplib::Client& client, const httplib::Params& fields);
  httplib::Result get(const std::string& path);
  // The shop's base address: scheme, loopback host and the port it listens on.
  const std::string& url() const { return url_; }
  // The temporary folder that holds the shop's database.
  const std::filesystem::path& folder() const { return folder_; }

  Customer registerCustomer(const std::string& email, const std::string& password = "correct horse 1");
  // The options with the customer's "id_customer" and "secure_key" added.
  static boost::json::object as(const Customer& customer, boost::json::object options);

  // Walks a record by member names; nullptr when a step is missing.
  static const boost::json::value* path(const boost::json::object& root,
                                        std::initializer_list<std::string_view> keys);
  // A text member as std::string; "" for anything that is not a text.
  static std::string text(const boost::json::value& v) {
    return v.is_string() ? std::string(v.get_string()) : std::string();
  }
  // A list or a single record, visited as the client unwraps association members.
  static std::vector<boost::json::object> records(const boost::json::value* v);

  lumo::shop::ShopDatabase& db() { return *db_; }
  template <typename... Values>
  std::int64_t scalar(const std::string& sql, const Values&... values) {
    auto statement = db_->prepare(sql);
    statement.bindAll(values...);
    statement.step();
    return statement.integer(0);
  }

 private:
  std::filesystem::path folder_;
  std::string url_;
  std::unique_ptr<lumo::shop::ShopServer> server_;
  std::unique_ptr<httplib::Client> client_;
  std::unique_ptr<lumo::shop::ShopDatabase> db_;
};
