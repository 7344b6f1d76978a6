// Which connection the cap closes: the one that has waited on its peer longest, never one
// being served, and each at most once.
#include "server/ConnectionRegistry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

class Recorded : public lumo::shop::ConnectionRegistry::Connection {
 public:
  Recorded(char name, std::string& dropped) : name_(name), dropped_(dropped) {}
  void drop() override { dropped_ += name_; }

 private:
  char name_;
  std::string& dropped_;
};

TEST(ConnectionRegistryTest, DropsTheLongestWaitingConnectionBeyondTheCap) {
  struct Case {
    const char* name;
    // Steps on connections a..e: "+x" opens x, "bx" x is being served, "wx" x waits again,
    // "-x" x closes by itself.
    std::vector<std::string> steps;
    const char* dropped;
  };
  const Case cases[] = {
      {"the oldest of the waiting", {"+a", "+b", "+c"}, "a"},
      {"a served one is passed over", {"+a", "+b", "ba", "+c"}, "b"},
      {"waiting again makes it the newest", {"+a", "+b", "ba", "wa", "+c"}, "b"},
      {"the new one when all others are served", {"+a", "+b", "ba", "bb", "+c"}, "c"},
      {"a closed one frees its place", {"+a", "+b", "-a", "+c"}, ""},
      {"a dropped one counts no more", {"+a", "+b", "+c", "+d"}, "ab"},
  };
  for (const auto& c : cases) {
    std::string dropped;
    lumo::shop::ConnectionRegistry registry(2);
    std::vector<Recorded> connections;
    for (char name = 'a'; name <= 'e'; ++name) connections.emplace_back(name, dropped);
    std::array<lumo::shop::ConnectionRegistry::Place, 5> places{};
    for (const auto& step : c.steps) {
      const auto index = static_cast<std::size_t>(step[1] - 'a');
      if (step[0] == '+') places[index] = registry.add(connections[index]);
      if (step[0] == 'b') registry.busy(places[index]);
      if (step[0] == 'w') registry.waiting(places[index]);
      if (step[0] == '-') registry.remove(places[index]);
    }
    EXPECT_EQ(dropped, c.dropped) << c.name;
    EXPECT_LE(registry.open(), 2u) << c.name;
  }
}

TEST(ConnectionRegistryTest, DropAllDropsEveryOpenConnectionOnce) {
  std::string dropped;
  lumo::shop::ConnectionRegistry registry(10);
  Recorded a('a', dropped), b('b', dropped), c('c', dropped);
  registry.add(a);
  registry.busy(registry.add(b));
  registry.add(c);
  registry.dropAll();
  registry.dropAll();
  std::sort(dropped.begin(), dropped.end());
  EXPECT_EQ(dropped, "abc");
  EXPECT_EQ(registry.open(), 0u);
}

}  // namespace
