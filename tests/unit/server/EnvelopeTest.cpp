// Requests that are not what the service expects get a JSON answer without the members
// concerned (a change the app waits for is answered as refused), and the service keeps
// serving.
#include <gtest/gtest.h>

#include "ShopHarness.hpp"

namespace {

// Posts raw form fields, so requests the harness would not build itself can reach the shop, and
// checks the shape of what comes back. Bodies are parsed with null as the fallback, so text that
// is not JSON shows up as a value that is no object. The remaining tests start the shop with other
// harness options, for HTTPS and for spoiled answers.
TEST(EnvelopeTest, MalformedRequestsGetAnEmptyAnswer) {
  ShopHarness shop;
  const std::vector<httplib::Params> requests = {
      {},
      {{"other", "1"}},
      {{"data", ""}},
      {{"data", "{not json"}},
      {{"data", "[1,2]"}},
      {{"data", "\"reqFirstLoad\""}},
      {{"data", R"({"lang":"hu","action":"reqNothing"})"}},
      {{"data", R"({"lang":"hu","action":42})"}},
      {{"data", R"({"lang":"hu","options":{}})"}},
      {{"data", R"({"lang":"hu","action":"reqAddToCart","options":"x"})"}},
      {{"data", R"({"lang":"hu","action":"reqPlaceOrder","options":[1]})"}},
      {{"data", R"({"lang":"hu","action":"reqProdStock"})"}},
  };
  for (const auto& fields : requests) {
    const auto body = shop.postForm(fields);
    const auto answer = lumo::json::parseOr(body, nullptr);
    ASSERT_TRUE(answer.is_object()) << body;
    for (const auto& [key, value] : answer.as_object()) {
      // The test for "ok" comes before at(), which throws on a missing member. A member holding
      // {"ok": false} passes, one holding {"ok": true} does not.
      const bool refusal = value.is_object() && value.as_object().contains("ok") && value.at("ok") == false;
      EXPECT_TRUE(key == "now" || key == "debug" || refusal) << key << " in " << body;
    }
  }
  // The same shop must still deliver the catalogue after all the malformed requests.
  EXPECT_TRUE(shop.request("reqFirstLoad", {{"lastupdate", 0}}).contains("reqProductsUpdate"));
}

TEST(EnvelopeTest, ProbeGetsAnAnswer) {
  ShopHarness shop;
  const auto answer = lumo::json::parseOr(shop.postForm({{"data", R"({"test":1})"}}), nullptr);
  ASSERT_TRUE(answer.is_object());
  EXPECT_FALSE(answer.as_object().empty());
}

TEST(EnvelopeTest, ServesHttpsWhenGivenACertificate) {
  ShopHarness shop({.https = true});
  EXPECT_TRUE(shop.request("reqConstantsAndVariables", {}).contains("reqCarriers"));
  // Fetches a picture as well, so that HTTPS is checked for files and not just for the JSON
  // service.
  const auto picture = shop.get("/img/c/3-appCateg1.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
}

TEST(EnvelopeTest, FaultInjectionSpoilsAnswers) {
  // At a rate of 1 all ten answers must be spoiled, so the test does not depend on chance.
  ShopHarness shop({.faultRate = 1});
  for (int i = 0; i < 10; ++i) {
    const auto body = shop.postForm({{"data", R"({"lang":"hu","action":"reqConstantsAndVariables"})"}});
    EXPECT_FALSE(lumo::json::parseOr(body, nullptr).is_object()) << body;
  }
}

}  // namespace
