#pragma once
// The app's layout documents parsed, one slot per layout name of EmbeddedLayouts,
// empty until the layout loader fills them at controller start. Screens read their
// document here; the parsed documents are shared by every build and only read.
#include <boost/json/value.hpp>

#include <map>
#include <string>
#include <string_view>

class ParsedLayouts {
 public:
  // The layout loader: parses every embedded document into its slot (once; later
  // calls change nothing). A document that is not valid JSON throws, which stops
  // the start-up.
  static void load();
  // The parsed document of a layout, or nullptr while its slot is empty.
  static const boost::json::value* get(std::string_view name);

 private:
  static std::map<std::string, boost::json::value, std::less<>>& slots();
};
