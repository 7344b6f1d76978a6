// The rules of the two stored lists, on their own: a favourite toggled in or out, a
// product opened put first.
#include "src/Favourites.hpp"
#include "src/RecentlyViewed.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ids = std::vector<std::string>;

TEST(FavouritesRules, AToggleAddsFirstOrTakesOutEveryCopy) {
  struct Case {
    Ids before;
    std::string toggled;
    Ids after;
  };
  const Case cases[] = {
      {{}, "7", {"7"}},
      {{"3", "5"}, "7", {"7", "3", "5"}},
      {{"3", "7", "5"}, "7", {"3", "5"}},
      {{"7"}, "7", {}},
      // A list written twice with the same id (by hand, by an older build) loses both.
      {{"7", "3", "7"}, "7", {"3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Favourites::toggled(c.before, c.toggled), c.after) << c.toggled;
}

TEST(RecentlyViewedRules, TheLatestOpenedComesFirstOnceAndTheListKeepsTen) {
  struct Case {
    Ids before;
    std::string opened;
    Ids after;
  };
  const Ids ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  const Case cases[] = {
      {{}, "4", {"4"}},
      {{"4", "2"}, "9", {"9", "4", "2"}},
      {{"4", "2", "9"}, "9", {"9", "4", "2"}},
      {{"4", "2"}, "4", {"4", "2"}},
      {ten, "11", {"11", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {ten, "10", {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentlyViewed::withOpened(c.before, c.opened), c.after) << c.opened;
  EXPECT_EQ(RecentlyViewed::LIMIT, 10u);
}
