// Registration, sign-in and the customer refresh, from the app's senders to the shop's
// customer table and back into the settings record.
#include "ShopLink.hpp"

#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"

#include <gmock/gmock.h>

namespace {

namespace json = boost::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The helpers read the customer's id and key from the shop's table, so the settings are compared
// with what the shop really stored.
class CustomerLinkTest : public ShopLink {
 protected:
  std::string customerId() { return std::to_string(shop_.scalar("SELECT id FROM customer WHERE email = ?", kEmail)); }
  // Needs a registered customer, since the row must exist before its text is read.
  std::string customerKey() {
    auto row = shop_.db().prepare("SELECT secure_key FROM customer WHERE email = ?");
    row.bind(1, kEmail).step();
    return row.text(0);
  }
};

TEST_F(CustomerLinkTest, RegistrationSignsTheNewCustomerInAndWelcomesThem) {
  registerCustomer();

  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM customer WHERE email = ? AND firstname = 'Anna'", kEmail), 1);
  EXPECT_EQ(settingText({"customer", "id_customer"}), customerId());
  EXPECT_EQ(settingText({"customer", "secure_key"}), customerKey());
  EXPECT_EQ(settingText({"customer", "email"}), kEmail);
  EXPECT_EQ(settingText({"customer", "birthday"}), "1990-05-17");
  // No cart is told in two ways: the id is an empty text and the cart itself is null, but both
  // members exist.
  EXPECT_EQ(settingText({"currCartId"}), "") << "a new customer has no cart";
  EXPECT_TRUE(setting({"currCart"})->is_null());
  EXPECT_EQ(*setting({"address"}), json::array{});
  EXPECT_THAT(Game::screenCalls, Contains(std::string("addMessage(") + Game::kRegistrationDone + ")"));
  EXPECT_FALSE(Game::progressShown());
  expectStoredAsInMemory();
}

TEST_F(CustomerLinkTest, ARegistrationWithATakenAddressIsRefusedAndSaysSo) {
  registerCustomer();
  const json::value registered = *setting({"customer"});
  // A restart after a kill during registration: the shop stored the customer, the app did not.
  Game::flushSettings();
  // Writing this file by hand imitates an app that never stored the customer. The flush comes
  // first, so that no pending write can replace the file afterwards.
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  restart();
  // Drops the messages of the first registration, which would otherwise mix with those of the
  // second.
  Game::screenCalls.clear();
  registerCustomer();
  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM customer WHERE email = ?", kEmail), 1);
  // A null pointer means that the member is absent, which differs from a member holding null.
  EXPECT_EQ(setting({"customer"}), nullptr);
  EXPECT_THAT(Game::screenCalls, Contains(std::string("addMessage(") + Game::kRegistrationRefused + ")"));
  EXPECT_FALSE(Game::progressShown());
  signIn(kPassword);
  EXPECT_EQ(*setting({"customer"}), registered) << "the address signs in instead";
}

TEST_F(CustomerLinkTest, SignInGreetsTheCustomerOrSaysThePasswordIsWrong) {
  registerCustomer();
  const json::value registered = *setting({"customer"});

  Game::screenCalls.clear();
  signIn("not the password");
  EXPECT_EQ(lastPosted().at("options"), json::value({{"email", kEmail}, {"passw", "not the password"}}));
  // The list is exact: the indicator appears and goes away before the message, and nothing else
  // happens on the screen.
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("showProgressInd()", "hideProgressInd()", "addMessage(The email or password is incorrect!)"));
  // A failed sign-in leaves the customer who is already signed in untouched.
  EXPECT_EQ(*setting({"customer"}), registered);
  expectStoredAsInMemory();

  // A fresh start, signed out, then the right password.
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  restart();
  ASSERT_EQ(setting({"customer"}), nullptr);
  Game::screenCalls.clear();
  signIn(kPassword);
  EXPECT_THAT(Game::screenCalls, Contains("addMessage(Hello Anna Kovács!)"));
  EXPECT_EQ(*setting({"customer"}), registered);
  expectStoredAsInMemory();
}

// The form encoding must carry every character of a password to the shop unchanged.
TEST_F(CustomerLinkTest, PasswordsWithFormCharactersSignIn) {
  // In a form body a plus stands for a space, & and = separate fields and % starts an escape. The
  // accented letters take several bytes each, and the outer spaces would be lost by trimming.
  const std::vector<std::string> passwords = {"plus+and&amp=", "100% sure?#", "árvíztűrő tükör", "  spaced out  "};
  for (const std::string& password : passwords) {
    // The address must be free again for each password, or the registration would be refused.
    shop_.db().execute("DELETE FROM customer");
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    restart();
    registerCustomer(password);
    ASSERT_NE(setting({"customer"}), nullptr) << password;

    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    restart();
    // The greeting checked below has to come from this sign-in and not from the registration.
    Game::screenCalls.clear();
    signIn(password);
    EXPECT_THAT(Game::screenCalls, Contains("addMessage(Hello Anna Kovács!)")) << password;
  }
}

TEST_F(CustomerLinkTest, NeitherSideTracesAPasswordOrKey) {
  ::testing::internal::CaptureStderr();
  registerCustomer();
  signIn("not the password");
  signIn(kPassword);
  // The refresh sends the secure key, so the key is on its way while the trace is being captured.
  Game::reqUserUpdate();
  settle();
  const std::string trace = ::testing::internal::GetCapturedStderr();
  // Shows that something was captured; on an empty trace the checks below would pass without
  // meaning.
  EXPECT_THAT(trace, HasSubstr("reqLogin")) << "the shop logs its requests";
  for (const std::string& secret : {std::string(kPassword), std::string("not the password"), customerKey()})
    EXPECT_THAT(trace, Not(HasSubstr(secret)));
}

TEST_F(CustomerLinkTest, RefreshAndFirstLoadBringTheCustomersCurrentRecord) {
  registerCustomer();
  // The change is made directly in the shop's table, so the app can learn of it only by asking.
  shop_.db().prepare("UPDATE customer SET firstname = 'Annamária' WHERE email = ?").bind(1, kEmail).run();

  Game::reqUserUpdate();
  settle();
  // The refresh identifies the customer by id and key; no password is sent.
  EXPECT_EQ(lastPosted().at("options"),
            json::value({{"id_customer", customerId()}, {"secure_key", customerKey()}}));
  EXPECT_EQ(settingText({"customer", "firstname"}), "Annamária");
  expectStoredAsInMemory();

  // The same is checked for the first load, which carries the id and key along and brings the
  // customer with the catalogue.
  shop_.db().prepare("UPDATE customer SET lastname = 'Kiss' WHERE email = ?").bind(1, kEmail).run();
  firstLoad();
  EXPECT_EQ(lastPosted().at("options").at("id_customer"), json::value(customerId()));
  EXPECT_EQ(lastPosted().at("options").at("secure_key"), json::value(customerKey()));
  EXPECT_EQ(settingText({"customer", "lastname"}), "Kiss");
  expectStoredAsInMemory();
}

TEST_F(CustomerLinkTest, AWrongSecureKeyGetsNoCustomerRecord) {
  registerCustomer();
  // Only the key is replaced, so the shop still finds a customer with this id.
  json::object forged = setting({"customer"})->as_object();
  forged["secure_key"] = std::string(32, '0');
  Game::aa_readwriteSOL(json::object{{"customer", forged}});
  // With a different first name in the shop, a record that was returned after all would be
  // noticed.
  shop_.db().prepare("UPDATE customer SET firstname = 'Annamária' WHERE email = ?").bind(1, kEmail).run();
  Game::flushSettings();
  // The file is read after a flush, so it already holds the replaced key and any later difference
  // comes from the refresh.
  const std::string fileBefore = lumo::fileio::readFile(Game::settingsFile()).value();

  Game::reqUserUpdate();
  settle();
  // Forces out anything the refresh may have changed before the two file contents are compared.
  Game::flushSettings();
  EXPECT_EQ(lumo::fileio::readFile(Game::settingsFile()).value(), fileBefore) << "nothing stored";

  // The wrong key holds back the customer part alone: the products still arrive, and the customer
  // in the settings stays as the test left it.
  firstLoad();
  EXPECT_EQ(*setting({"customer"}), json::value(forged)) << "the catalogue comes, the customer does not";
  EXPECT_NE(setting({"products"}), nullptr);
}

}  // namespace
