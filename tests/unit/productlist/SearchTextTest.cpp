#include "src/utils/SearchText.hpp"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAreArray;

namespace {

TEST(SearchTextTest, FoldingTakesOffCaseAndMarksInEveryLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"KÖTÖTT sál", "kotott sal"},
      {"kötött", "kotott"},
      {"Ősz ősz Ös ös Os", "osz osz os os os"},
      {"Űr űr Ür ür Ur", "ur ur ur ur ur"},
      {"ÉVA éva", "eva eva"},
      {"Árvíztűrő tükörfúrógép", "arvizturo tukorfurogep"},
      {"e\u0301 O\u0308\u030B", "e o"},        // combining marks after their letter
      {"\u0301alone", "alone"},                // a mark with no letter before it
      {"Straße", "strasse"},                   // full case folding
      {"İstanbul", "istanbul"},                // capital I with dot
      {"ISPARTA ıspanak", "isparta \u0131spanak"},  // dotless i stays its own letter
      {"ΣΊΣΥΦΟΣ", "σισυφοσ"},
      {"a\xFF" "b", "a\uFFFD" "b"},           // a byte that is not UTF-8
      {"end\xC3", "end\uFFFD"},                // a sequence cut off
      {"\xC3\x28", "\uFFFD("},                 // a lead byte without its follower
      {"ﬁne Ｆｕｌｌ", "fine full"},           // compatibility forms
      {"", ""},
  };
  for (const auto& [text, folded] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SearchText::fold(text), folded);
  }
}

TEST(SearchTextTest, AQueryIsItsFoldedWordsSplitAtAnyWhiteSpace) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"  Kötött   PULÓVER ", {"kotott", "pulover"}},
      {"sál\tkék\n", {"sal", "kek"}},
      {"no\u00A0break", {"no", "break"}},
      {"   ", {}},
      {"", {}},
  };
  for (const auto& [query, words] : cases) {
    SCOPED_TRACE(query);
    EXPECT_THAT(SearchText::words(query), ElementsAreArray(words));
  }
}

TEST(SearchTextTest, EveryWordMustOccurInAnyOrderAnywhere) {
  const std::string text = SearchText::fold("Kötött gyapjú pulóver\nREF-2231");
  const std::vector<std::pair<std::string, bool>> cases{
      {"kotott", true},       {"pulover kotott", true}, {"GYAPJU ref-22", true}, {"jú pu", true},
      {"kotott kabat", false}, {"pulover\nref", true},   {"pulóverref", false},   {"", true},
  };
  for (const auto& [query, holds] : cases) {
    SCOPED_TRACE(query);
    EXPECT_EQ(SearchText::holdsAll(text, SearchText::words(query)), holds);
  }
}

}  // namespace
