/*
 * Checks the record of turn lengths: turns are added by end time and length, and the longest of
 * the last second is asked for at a given moment.
 */
#include "platform/runtime/TurnTimes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TurnsCase {
  std::string name;
  std::vector<std::pair<double, double>> turns;  // {end, length} in order
  double nowMs;
  double longestMs;
};

void PrintTo(const TurnsCase& c, std::ostream* os) { *os << c.name; }

class LongestTurn : public testing::TestWithParam<TurnsCase> {};

TEST_P(LongestTurn, IsTheLongestThatEndedInTheLastSecond) {
  lumo::TurnTimes times;
  for (const auto& [end, length] : GetParam().turns) times.add(end, length);
  EXPECT_DOUBLE_EQ(times.longestMs(GetParam().nowMs), GetParam().longestMs);
}

// A turn counts while its end is less than 1000 old: one that ended at 100 still counts at 1099
// but not at 1100. With equal lengths the later one has to be kept, since at 1500 only the turn
// that ended at 700 is still inside. At 1035 the last case is left with lengths 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Windows, LongestTurn,
    testing::Values(TurnsCase{"NoTurns", {}, 500, 0},
                    TurnsCase{"OneTurn", {{100, 30}}, 500, 30},
                    TurnsCase{"OneTurnASecondAgo", {{100, 30}}, 1100, 0},
                    TurnsCase{"LongerEarlierOneStillInside", {{100, 50}, {600, 20}}, 1099, 50},
                    TurnsCase{"ShorterLaterOneOutlivesIt", {{100, 50}, {600, 20}}, 1100, 20},
                    TurnsCase{"LongerLaterOneReplacesIt", {{100, 20}, {200, 50}, {300, 10}}, 1150, 50},
                    TurnsCase{"EqualLengths", {{100, 20}, {700, 20}}, 1500, 20},
                    TurnsCase{"ManyShortAfterALongOne", {{10, 90}, {20, 1}, {30, 2}, {40, 1}, {1005, 3}}, 1035, 3}),
    [](const auto& info) { return info.param.name; });

}  // namespace
