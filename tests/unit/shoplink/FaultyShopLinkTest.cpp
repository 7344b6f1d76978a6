#include "tests/unit/shoplink/ShopLink.hpp"

#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

// A shop whose every service answer is a fault: an empty 503, or a body cut off half
// way, which is no JSON.
class FaultyShopLinkTest : public ShopLink {
 protected:
  FaultyShopLinkTest() : ShopLink(ShopHarness::Options{.faultRate = 1}) {}
};

TEST_F(FaultyShopLinkTest, EveryIndicatorOfAFaultyAnswerComesDownAndNothingIsStored) {
  Game::aa_readwriteSOL(boost::json::object{{"customer", {{"id_customer", "5"}, {"secure_key", "k"}}}});
  Game::flushSettings();
  const std::string stored = *lumo::fileio::readFile(Game::settingsFile());
  Game::recordScreenCalls = true;
  // Half the faults are cut-off bodies: enough rounds that some surely are.
  for (int round = 0; round < 16; ++round) {
    Game::screenCalls.clear();
    Game::reqAddNewAddress(newAddress());
    settle();
    ASSERT_THAT(Game::screenCalls, testing::Contains("showProgressInd()")) << round;
    EXPECT_THAT(Game::screenCalls, testing::Contains("hideProgressInd()")) << round << ": the shopper can act again";
    EXPECT_EQ(Game::screenCalls.back(), "addMessage(" + std::string(Game::kNoAnswerMessage) + ")") << round << ": and is told";
  }
  Game::recordScreenCalls = false;
  Game::flushSettings();
  EXPECT_EQ(*lumo::fileio::readFile(Game::settingsFile()), stored) << "no faulty answer changed the store";
}

}  // namespace
