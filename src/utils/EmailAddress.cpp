/*
 * Matches the text against one regular expression that is built on the first call and kept for
 * later ones, since compiling it costs far more than a match.
 */
#include "src/utils/EmailAddress.hpp"

#include <regex>

namespace {

const std::regex& acceptedForm() {
  // A run excludes < > ( ) [ ] \ . , ; : white space @ and ".
  static const std::regex form(
      R"((([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+")))"
      R"(@)"
      R"(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})))",
      std::regex::ECMAScript | std::regex::icase | std::regex::optimize);
  return form;
}

}  // namespace

bool EmailAddress::accepted(const std::string& text) { return std::regex_match(text, acceptedForm()); }
