#pragma once
// The form of e-mail address the registration page accepts (letters without regard to
// case, the whole text): a local part of runs of ordinary characters joined by single
// full stops, or a quoted text; "@"; a domain that is an address literal of four digit
// groups in square brackets, or labels of letters, digits and hyphens each followed by
// a full stop, then a last label of at least two letters.
#include <string>

class EmailAddress {
 public:
  static bool accepted(const std::string& text);
};
