#pragma once
// Text as the product search compares it: Unicode case folding with the marks taken
// off (compatibility decomposition, so "Ő", "ö" and "o" all become "o" and "ß" becomes
// "ss"), and a query as its folded words, every one of which must occur in a text.
#include <string>
#include <string_view>
#include <vector>

class SearchText {
 public:
  // The folded text. Bytes that are not UTF-8 become U+FFFD, one each.
  static std::string fold(std::string_view text);
  // The folded words of a query, split at white space; none for a blank query.
  static std::vector<std::string> words(std::string_view query);
  // Whether every word occurs somewhere in the folded text, in any order.
  static bool holdsAll(std::string_view foldedText, const std::vector<std::string>& words);
};
