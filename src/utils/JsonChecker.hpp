#pragma once
// Tells whether a text is one JSON value, as it arrives, keeping nothing of it: a member
// held as its text (see StoredText) is checked so without building its tree.
#include <boost/json/parse_options.hpp>

#include <memory>
#include <string_view>

class JsonChecker {
 public:
  explicit JsonChecker(const boost::json::parse_options& options);
  ~JsonChecker();
  JsonChecker(const JsonChecker&) = delete;
  JsonChecker& operator=(const JsonChecker&) = delete;

  // The next bytes of the text; false once it is no JSON.
  bool write(std::string_view bytes);
  // Whether the whole text written is one JSON value.
  bool finish();

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  bool failed_ = false;
};
