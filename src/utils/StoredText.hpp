#pragma once
// A settings member the app only stores and merges into, held as the JSON text the file
// has for it: the picture records ("images"), which no screen reads, cost three and a
// half times their text as a tree. The held form is a record string: a tag, then the
// text; the store writes the text as it stands, and a merge takes the tree back first.
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <string_view>

class StoredText {
 public:
  // Whether the settings member of that name is held as its text.
  static bool holds(std::string_view member);
  // The value that holds text, a JSON text checked already, in storage.
  static boost::json::value held(std::string_view text, const boost::json::storage_ptr& storage);
  static bool isHeld(const boost::json::value& value);
  // The JSON text a held value holds ("" for any other value).
  static std::string_view text(const boost::json::value& value);
  // A held value becomes the tree of its text again; any other stays as it is.
  static void release(boost::json::value& value);
};
