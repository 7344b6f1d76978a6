/*
 * Runs the request queue against a test transport that records what is sent and a clock moved by
 * hand, so the tests decide when time passes and how a request ends. A request waits in the queue,
 * goes out at its turn and is finished by answerOldest or failOldest; completed then brings its
 * answer and lost reports its failure. The Game members are shared state, so loops over cases set
 * or clear what they compare.
 */
#include "AppFixture.hpp"

#include <gmock/gmock.h>

using lumo::net::Outcome;
using ::testing::ElementsAre;

namespace {

class ReadDataTest : public AppFixture {
 protected:
  // A request whose answers and losses are collected here.
  std::shared_ptr<ReadData> collecting(const std::string& text) {
    // Both signals are connected before read, so nothing reported while the request starts is
    // missed. The handlers hold the fixture by bare pointer and may run only while the test lives.
    auto request = ReadData::create(Game::requestLink());
    request->completed.connect([this](const boost::json::value& v, PreparedAnswer&) { answers.push_back(v); });
    request->lost.connect([this] { ++losses; });
    request->read(text);
    return request;
  }
  std::vector<boost::json::value> answers;
  int losses = 0;
};

TEST_F(ReadDataTest, QueuedRequestsGoOutInOrderAtTheirOneSecondTurns) {
  Game::reqProdStock("1");
  Game::reqProdStock("2");
  Game::reqProdStock("3");
  ASSERT_EQ(transport_.requests().size(), 1u);
  EXPECT_EQ(transport_.requests()[0].url, "http://shop.test:8080/appservice/App.php");

  loop_.advance(4500);  // the others only look for their turn while the first is out
  EXPECT_EQ(transport_.requests().size(), 1u);
  answerOldest("{}");
  loop_.advance(499);
  EXPECT_EQ(transport_.requests().size(), 1u);
  loop_.advance(1);  // the second's next tick, at 5000 ms
  ASSERT_EQ(transport_.requests().size(), 2u);

  // Answered at 5000 ms, the second frees the queue, but the third goes out only at its own tick:
  // nothing at 5999 ms, sent at 6000 ms.
  answerOldest("{}");
  loop_.advance(999);
  EXPECT_EQ(transport_.requests().size(), 2u);
  loop_.advance(1);
  ASSERT_EQ(transport_.requests().size(), 3u);
  answerOldest("{}");
  EXPECT_TRUE(Game::readfromnet.empty());

  std::vector<std::string> ids;
  for (const auto& request : posted()) ids.push_back(lumo::json::toText(lumo::json::walk(request, {"options", "id"})));
  EXPECT_THAT(ids, ElementsAre("1", "2", "3"));
}

TEST_F(ReadDataTest, AnswersAreParsedAndTheirTextsPutOnOneLineAndUnreadableOnesCountAsLost) {
  struct Case {
    const char* body;
    const char* expected;
    bool lost;  // an unreadable answer also reports the request lost
  } cases[] = {
      {R"({"a":"one\ntwo"})", R"({"a":"onetwo"})", false},
      {R"({"a":["x\ny",{"b":"\nz\n"}]})", R"({"a":["xy",{"b":"z"}]})", false},
      // An escaped backslash before "n" is valid JSON and stays as it is.
      {R"({"path":"C:\\new"})", R"({"path":"C:\\new"})", false},
      {"", "{}", true},
      {"not json", "{}", true},
      {"{\"a\":1", "{}", true},
      {"null", "null", false},
      {"5", "5", false},
      {R"("text")", R"("text")", false},
      // A leading byte-order mark is skipped; one anywhere else is not JSON.
      {"\xEF\xBB\xBF{\"a\":\"b\"}", R"({"a":"b"})", false},
      {"\xEF\xBB\xBF", "{}", true},
      {"\xEF\xBB\xBF\xEF\xBB\xBF{}", "{}", true},
      {"{\"a\":1}\xEF\xBB\xBF", "{}", true},
      {"\xEF\xBB{}", "{}", true},
  };
  // An unreadable body gives both signals: completed with an empty record, and lost once. Expected
  // texts are parsed before comparing, so their spelling does not matter, only their value.
  for (const Case& c : cases) {
    answers.clear();
    losses = 0;
    collecting("{}");
    answerOldest(c.body);
    ASSERT_EQ(answers.size(), 1u) << c.body;
    EXPECT_EQ(answers[0], boost::json::parse(c.expected)) << c.body;
    EXPECT_EQ(losses, c.lost ? 1 : 0) << c.body;
  }
}

TEST_F(ReadDataTest, AnUnreachableServiceIsProbedEveryFiveSecondsUntilItAnswers) {
  auto request = collecting(R"({"action":"x"})");
  failOldest(Outcome::IoError);
  EXPECT_TRUE(Game::readfromnet.empty());
  EXPECT_EQ(losses, 1);

  // Before probe n there are n requests: the lost one and n - 1 probes. Each failure starts a new
  // wait of 5000 ms.
  for (int probe = 1; probe <= 3; ++probe) {
    loop_.advance(4999);
    ASSERT_EQ(transport_.requests().size(), static_cast<std::size_t>(probe));
    loop_.advance(1);
    ASSERT_EQ(transport_.requests().size(), static_cast<std::size_t>(probe + 1));
    EXPECT_EQ(transport_.requests().back().data, R"({"test":1})");
    // The third probe stays unanswered, so that the answer below has a request to go to.
    if (probe < 3) failOldest(Outcome::IoError);
  }
  EXPECT_EQ(losses, 1);  // probing failures are not new losses

  answerOldest(R"({"ok":1})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], boost::json::parse(R"({"ok":1})"));
  EXPECT_FALSE(request->probing());
  drainQueue();
  // Twelve probe intervals without a new request show that probing has ended. A probe's body has
  // no action, hence the three "undefined" entries.
  loop_.advance(60000);
  EXPECT_THAT(postedActions(), ElementsAre("x", "undefined", "undefined", "undefined",
                                           "reqProductsUpdate", "reqFirstLoad"));
}

TEST_F(ReadDataTest, TheServiceComingBackReloadsProductsAndTheFirstLoadOnlyWhenNoCategoriesAreStored) {
  struct Case {
    const char* settings;
    std::vector<std::string> reloads;
  } cases[] = {
      {R"({})", {"reqProductsUpdate", "reqFirstLoad"}},
      {R"({"categories":[null,{"id":"1"}]})", {"reqProductsUpdate"}},
  };
  for (const Case& c : cases) {
    Game::settings = boost::json::parse(c.settings);
    std::size_t before = transport_.requests().size();
    collecting("{}");
    failOldest(Outcome::IoError);
    loop_.advance(5000);
    answerOldest("{}");
    drainQueue();
    std::vector<std::string> actions = postedActions();
    // Requests of earlier cases stay recorded. Skipping before + 2 passes over those, the lost
    // request and its one probe; in the second case before is 4, so the reloads start at index 6.
    std::vector<std::string> reloads(actions.begin() + static_cast<std::ptrdiff_t>(before) + 2, actions.end());
    EXPECT_EQ(reloads, c.reloads) << c.settings;
  }
}

TEST_F(ReadDataTest, ANetworkErrorDropsTheRequestWithoutProbeOrAnswer) {
  collecting("first");
  collecting("second");
  failOldest(Outcome::NetworkError);
  EXPECT_EQ(losses, 1);
  loop_.advance(1000);  // the second takes its turn
  ASSERT_EQ(transport_.requests().size(), 2u);
  EXPECT_EQ(transport_.requests()[1].data, "second");
  failOldest(Outcome::NetworkError);
  // Six probe intervals pass and nothing is sent, unlike after an IoError.
  loop_.advance(30000);
  EXPECT_EQ(transport_.requests().size(), 2u);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Game::readfromnet.empty());
}

TEST_F(ReadDataTest, AnIndicatorShownForALostRequestIsTakenDownAndTheShopperTold) {
  Game::settings = boost::json::parse(R"({"customer":{"id_customer":"5","secure_key":"k"}})");
  for (Outcome outcome : {Outcome::IoError, Outcome::NetworkError}) {
    // Cleared for each outcome, as the list is compared whole and in order: the indicator must go
    // before the message comes.
    Game::screenCalls.clear();
    Game::reqAddToCart();
    EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()"));
    failOldest(outcome);
    EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()", "hideProgressInd()",
                                               "addMessage(" + std::string(Game::kNoAnswerMessage) + ")"));
  }
}

}  // namespace
