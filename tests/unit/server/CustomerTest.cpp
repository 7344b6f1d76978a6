// Registration, sign-in, the customer refresh and the check of id and secure key.
#include <gtest/gtest.h>

#include <regex>

#include "ShopHarness.hpp"

namespace {

// Runs customer requests against a fresh shop for each test, so row counts start from a known
// state. Tests register customers through the harness and use the returned id and secure key as
// credentials for later requests. Refusals are recognised by missing members such as
// reqUserUpdate, and for registration and sign-in also by a false under the action's own name.
// Some tests look past the answers, into the customer table or the captured log.
class CustomerTest : public ::testing::Test {
 protected:
  ShopHarness shop;
};

TEST_F(CustomerTest, RegistrationSignsTheCustomerInAndStoresOnlyAHash) {
  const auto answer = shop.request("createNewCustomer", {{"passwd", "correct horse 1"},
                                                         {"lastname", "Kovács"},
                                                         {"firstname", "Anna"},
                                                         {"email", "anna@example.hu"},
                                                         {"id_lang", "2"},
                                                         {"id_group", "1"},
                                                         {"id_gender", "1"},
                                                         {"id_country", "1"},
                                                         {"birthday", "Thu Jan 01 1970"}});
  const auto& customer = answer.at("reqUserUpdate").as_object();
  EXPECT_EQ(customer.at("firstname"), "Anna");
  EXPECT_EQ(customer.at("lastname"), "Kovács");
  EXPECT_EQ(customer.at("email"), "anna@example.hu");
  EXPECT_EQ(customer.at("birthday"), "Thu Jan 01 1970");
  // regex_match must cover the whole key, so it has to be exactly 32 lowercase hexadecimal digits.
  EXPECT_TRUE(std::regex_match(std::string(customer.at("secure_key").as_string()), std::regex("[0-9a-f]{32}")));
  EXPECT_FALSE(customer.contains("passwd"));
  EXPECT_FALSE(customer.contains("passwd_hash"));
  // One row must meet all three conditions: the address, the argon2id prefix, and no trace of the
  // password text in the stored hash.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM customer WHERE email = 'anna@example.hu' AND "
                        "passwd_hash LIKE '$argon2id$%' AND passwd_hash NOT LIKE '%correct horse%'"),
            1);
  // A fresh customer has no cart yet and no address.
  EXPECT_EQ(ShopHarness::path(answer, {"reqCarts", "answer", "carts"})->as_string(), "");
  // Addresses come as an array even when there are none, while the carts member above is read as a
  // string.
  EXPECT_TRUE(ShopHarness::path(answer, {"reqAddress", "address"})->as_array().empty());
}

TEST_F(CustomerTest, RegistrationRefusesInvalidOrTakenData) {
  shop.registerCustomer("taken@example.hu");
  const boost::json::object good{{"passwd", "long enough"}, {"lastname", "Nagy"}, {"firstname", "Béla"},
                                 {"email", "bela@example.hu"}};
  const std::vector<std::pair<std::string, boost::json::value>> changes = {
      {"passwd", "short7!"},           {"passwd", nullptr},         {"email", "no-at-sign.hu"},
      {"email", "two@@example.hu"},    {"email", "TAKEN@example.hu"}, {"firstname", ""},
      {"lastname", "   "},             {"lastname", 42},
  };
  for (const auto& [member, value] : changes) {
    // Each round changes one member of a fresh copy, so changes do not add up. The password
    // short7! has 7 characters, and nullptr goes out as a JSON null.
    auto options = good;
    options[member] = value;
    const auto answer = shop.request("createNewCustomer", options);
    EXPECT_FALSE(answer.contains("reqUserUpdate")) << member << " = " << boost::json::serialize(value);
    EXPECT_EQ(answer.at("createNewCustomer"), false);
  }
  // The one row is the customer registered at the start; a refused registration must not leave a
  // row behind.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM customer"), 1);
}

TEST_F(CustomerTest, LoginChecksThePassword) {
  const auto customer = shop.registerCustomer("eva@example.hu", "my secret pw");
  const auto good = shop.request("reqLogin", {{"email", "eva@example.hu"}, {"passw", "my secret pw"}});
  EXPECT_EQ(good.at("reqLogin"), true);
  EXPECT_EQ(ShopHarness::text(good.at("reqUserUpdate").at("id_customer")), customer.id);
  // Signing in hands out the key from registration, so a device that already holds it stays signed
  // in.
  EXPECT_EQ(ShopHarness::text(good.at("reqUserUpdate").at("secure_key")), customer.key);

  // Covers a password that differs only in case, an address nobody registered, and options without
  // any members. All must get the same plain refusal without customer data.
  const std::vector<boost::json::object> bad = {
      {{"email", "eva@example.hu"}, {"passw", "my secret PW"}},
      {{"email", "eva@example.hu"}, {"passw", ""}},
      {{"email", "nobody@example.hu"}, {"passw", "my secret pw"}},
      {{"email", ""}, {"passw", ""}},
      {},
  };
  for (const auto& options : bad) {
    const auto answer = shop.request("reqLogin", options);
    EXPECT_EQ(answer.at("reqLogin"), false) << boost::json::serialize(options);
    EXPECT_FALSE(answer.contains("reqUserUpdate"));
  }
}

TEST_F(CustomerTest, CustomerRequestsNeedTheMatchingSecureKey) {
  // Two customers are needed so that a forged request can pair one's id with a key that is valid
  // for the other.
  const auto anna = shop.registerCustomer("anna@example.hu");
  const auto bela = shop.registerCustomer("bela@example.hu");
  const auto refresh = shop.request("reqUserUpdate", ShopHarness::as(anna, {}));
  EXPECT_EQ(refresh.at("reqUserUpdate").at("email"), "anna@example.hu");
  const auto load = shop.request("reqFirstLoad", ShopHarness::as(anna, {{"lastupdate", 0}}));
  EXPECT_EQ(ShopHarness::text(load.at("reqUserUpdate").at("id_customer")), anna.id);
  EXPECT_TRUE(load.contains("reqCarts") && load.contains("reqOrders") && load.contains("reqAddress"));

  // The last entry sends the first 31 of the key's 32 characters, so a comparison that accepts a
  // prefix would be caught.
  const std::vector<boost::json::object> forged = {
      {{"id_customer", anna.id}, {"secure_key", bela.key}},
      {{"id_customer", anna.id}, {"secure_key", ""}},
      {{"id_customer", anna.id}},
      {{"id_customer", "999"}, {"secure_key", anna.key}},
      {{"id_customer", anna.id}, {"secure_key", anna.key.substr(0, 31)}},
  };
  for (const auto& options : forged) {
    EXPECT_FALSE(shop.request("reqUserUpdate", options).contains("reqUserUpdate")) << boost::json::serialize(options);
    auto firstLoad = options;
    firstLoad["lastupdate"] = 0;
    // A first load with wrong credentials is not refused as a whole: the customer's members are
    // left out, and the catalogue is still delivered.
    const auto answer = shop.request("reqFirstLoad", firstLoad);
    EXPECT_FALSE(answer.contains("reqUserUpdate"));
    EXPECT_FALSE(answer.contains("reqCarts"));
    EXPECT_TRUE(answer.contains("reqProductsUpdate")) << "the catalogue still comes";
  }
}

TEST_F(CustomerTest, RequestLogNamesActionsButNoSecrets) {
  // Capturing has to start before the registration, or the createNewCustomer line would be missing
  // from the log checked below.
  testing::internal::CaptureStderr();
  const auto customer = shop.registerCustomer("log@example.hu", "Passw0rd-in-the-log?");
  shop.request("reqLogin", {{"email", "log@example.hu"}, {"passw", "Passw0rd-in-the-log?"}});
  shop.request("reqUserUpdate", ShopHarness::as(customer, {}));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("createNewCustomer 200"), std::string::npos) << log;
  EXPECT_NE(log.find("reqLogin 200"), std::string::npos) << log;
  EXPECT_NE(log.find("reqUserUpdate 200"), std::string::npos) << log;
  // Searching for the first part of the password also finds it if the question mark at its end was
  // logged percent-encoded.
  EXPECT_EQ(log.find("Passw0rd"), std::string::npos);
  EXPECT_EQ(log.find(customer.key), std::string::npos);
  EXPECT_EQ(log.find("log@example.hu"), std::string::npos);
}

}  // namespace
