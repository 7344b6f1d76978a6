#pragma once
// Parses the text of a combination map ("pai", "pac") straight into its packed form
// (see PackedIdLists), with no tree on the way: as a tree, a large catalogue's map
// would cost four to five times its text while it is read.
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string_view>

class IdListsParser {
 public:
  explicit IdListsParser(boost::json::storage_ptr storage);
  ~IdListsParser();
  IdListsParser(const IdListsParser&) = delete;
  IdListsParser& operator=(const IdListsParser&) = delete;

  // The next bytes of the text; false once it is no JSON or no map that can be packed.
  bool write(std::string_view bytes);
  // The packed map once the whole text is written; nothing when the text is no JSON or
  // its map cannot be packed.
  std::optional<boost::json::value> finish();

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  boost::json::storage_ptr storage_;
  bool failed_ = false;
};
