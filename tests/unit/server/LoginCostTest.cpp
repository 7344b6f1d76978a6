// Sign-in under load: password hashes run outside the service's lock, a few at a time,
// and a sign-in for an unknown e-mail address costs one hash like a wrong password.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ShopHarness.hpp"
#include "server/AppService.hpp"
#include "server/HashingPool.hpp"

namespace {

using lumo::shop::AppService;
using lumo::shop::HashingPool;
using lumo::shop::PasswordHasher;

constexpr const char* kPassword = "correct horse 1";

std::string envelope(const std::string& action, const boost::json::object& options) {
  return boost::json::serialize(boost::json::object{{"lang", "hu"}, {"action", action}, {"options", options}});
}

boost::json::object answerOf(AppService& app, const std::string& action, const boost::json::object& options) {
  const auto answer = lumo::json::parseOr(app.handle(envelope(action, options)).body, nullptr);
  return answer.is_object() ? answer.as_object() : boost::json::object{};
}

void registerAnna(AppService& app) {
  const auto answer = answerOf(app, "createNewCustomer",
                               {{"passwd", kPassword}, {"lastname", "Kovács"}, {"firstname", "Anna"},
                                {"email", "anna@example.hu"}, {"birthday", ""}});
  ASSERT_EQ(answer.at("createNewCustomer"), true);
}

// The service runs on a second connection to the harness's seeded database.
class LoginCostTest : public ::testing::Test {
 protected:
  ShopHarness shop;
};

TEST_F(LoginCostTest, EverySignInRunsOneHashWhetherOrNotTheAddressIsKnown) {
  HashingPool pool(PasswordHasher::fast(), 2);
  AppService app(shop.db(), pool);
  registerAnna(app);
  struct Case {
    const char* email;
    const char* password;
    bool signedIn;
  };
  const Case cases[] = {
      {"anna@example.hu", kPassword, true},
      {"anna@example.hu", "wrong password", false},
      {"nobody@example.hu", "wrong password", false},
      {"nobody@example.hu", kPassword, false},
      {"nobody@example.hu", "", false},
  };
  for (const auto& c : cases) {
    const auto before = pool.runs();
    const auto answer = answerOf(app, "reqLogin", {{"email", c.email}, {"passw", c.password}});
    EXPECT_EQ(answer.at("reqLogin"), c.signedIn) << c.email << " / " << c.password;
    EXPECT_EQ(pool.runs(), before + 1) << c.email << " / " << c.password;
  }
}

// Threads send wrong passwords with a hash of some tens of milliseconds while one thread
// asks for stock: it is served many times per sign-in instead of queueing behind them.
TEST_F(LoginCostTest, ALoginStormLeavesOtherRequestsServed) {
  HashingPool pool(PasswordHasher(2, 16 << 20), 2);
  AppService app(shop.db(), pool);
  registerAnna(app);

  std::atomic<bool> storming = true;
  std::atomic<int> signIns = 0;
  std::atomic<int> served = 0;
  std::thread catalogue([&] {
    while (storming) {
      if (answerOf(app, "reqProdStock", {{"id", 1}}).contains("reqProdStock")) ++served;
    }
  });
  std::vector<std::thread> storm;
  for (int i = 0; i < 8; ++i) {
    storm.emplace_back([&] {
      for (int n = 0; n < 4; ++n) {
        if (answerOf(app, "reqLogin", {{"email", "anna@example.hu"}, {"passw", "wrong password"}}).contains("reqLogin")) {
          ++signIns;
        }
      }
    });
  }
  for (auto& thread : storm) thread.join();
  storming = false;
  catalogue.join();

  EXPECT_EQ(signIns, 32);
  EXPECT_GT(served, 4 * signIns) << "stock answers during " << signIns << " sign-ins";
}

}  // namespace
