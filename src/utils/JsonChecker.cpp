/*
 * Runs a text through a Boost.JSON push parser whose handler accepts every event and stores
 * nothing, so only the parser's own grammar and options can refuse it. write() may be called for
 * pieces of any size, and the first error sticks in failed_. finish() comes last, as it tells the
 * parser that the text has ended.
 */
#include "src/utils/JsonChecker.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <cstdint>
#include <limits>

namespace {

namespace json = boost::json;

// Takes every event of a well-formed text.
struct AcceptingHandler {
  // No size limits, so a long string or a large array is not refused for its length.
  static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_object_begin(json::error_code&) { return true; }
  bool on_object_end(std::size_t, json::error_code&) { return true; }
  bool on_array_begin(json::error_code&) { return true; }
  bool on_array_end(std::size_t, json::error_code&) { return true; }
  bool on_key_part(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_key(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_string_part(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_string(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t, json::string_view, json::error_code&) { return true; }
  bool on_uint64(std::uint64_t, json::string_view, json::error_code&) { return true; }
  bool on_double(double, json::string_view, json::error_code&) { return true; }
  bool on_bool(bool, json::error_code&) { return true; }
  bool on_null(json::error_code&) { return true; }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  // Reached only when the given options allow comments.
  bool on_comment(json::string_view, json::error_code&) { return true; }
};

}  // namespace

struct JsonChecker::Parser : json::basic_parser<AcceptingHandler> {
  explicit Parser(const json::parse_options& options) : json::basic_parser<AcceptingHandler>(options) {}
};

JsonChecker::JsonChecker(const json::parse_options& options) : parser_(std::make_unique<Parser>(options)) {}

// Parser is complete only in this source file, and unique_ptr needs that to delete it.
JsonChecker::~JsonChecker() = default;

bool JsonChecker::write(std::string_view bytes) {
  json::error_code error;
  // The parser keeps its place between calls, so a piece may end inside a string or number.
  if (!failed_) parser_->write_some(true, bytes.data(), bytes.size(), error);
  failed_ = failed_ || error;
  return !failed_;
}

bool JsonChecker::finish() {
  json::error_code error;
  // A text such as 12 could still go on to 123 after write(); only the announced end completes the
  // number. An empty text fails here.
  if (!failed_) parser_->write_some(false, "", 0, error);
  return !failed_ && !error && parser_->done();
}
