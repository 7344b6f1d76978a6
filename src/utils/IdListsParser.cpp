/*
 * Feeds JSON text, in pieces of any size, to a Boost.JSON push parser whose handler passes each
 * key and id on to a PackedIdLists::Builder. The handler tracks its nesting depth and accepts one
 * shape alone, an object of arrays of strings. The first error is kept in failed_, after which the
 * parser gets no more bytes. finish() must follow the last write(), since it ends the parse and
 * then has the builder lay out the packed value.
 */
#include "src/utils/IdListsParser.hpp"

#include "src/utils/PackedIdLists.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace {

namespace json = boost::json;

// Takes the parser's events for a map of id lists, {"key":["id",...],...}, into a
// builder; any other event stops the parse.
class PackingHandler {
 public:
  static constexpr std::size_t max_object_size = std::numeric_limits<std::uint32_t>::max();
  static constexpr std::size_t max_array_size = std::numeric_limits<std::uint32_t>::max();
  // The builder takes nine digits at most, so this limit and the next refuse nothing it would have
  // accepted. They stop an overlong text before it piles up in text_.
  static constexpr std::size_t max_key_size = 64;
  static constexpr std::size_t max_string_size = 64;

  PackedIdLists::Builder builder;

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_object_begin(json::error_code& error) { return enter(Depth::Document, Depth::Map, error); }
  bool on_object_end(std::size_t, json::error_code& error) { return enter(Depth::Map, Depth::Document, error); }
  bool on_array_begin(json::error_code& error) { return enter(Depth::Map, Depth::List, error); }
  bool on_array_end(std::size_t, json::error_code& error) { return enter(Depth::List, Depth::Map, error); }
  // A key cut by the end of a write arrives in parts: "12" here, then "34" in on_key, which makes
  // text_ "1234".
  bool on_key_part(json::string_view part, std::size_t, json::error_code&) {
    text_.append(part.data(), part.size());
    return true;
  }
  bool on_key(json::string_view part, std::size_t, json::error_code& error) {
    text_.append(part.data(), part.size());
    return taken(depth_ == Depth::Map && builder.startEntry(text_), error);
  }
  bool on_string_part(json::string_view part, std::size_t, json::error_code&) {
    text_.append(part.data(), part.size());
    return true;
  }
  bool on_string(json::string_view part, std::size_t, json::error_code& error) {
    text_.append(part.data(), part.size());
    // A string outside a list, as in {"1":"5"}, fails the depth test and never reaches the
    // builder.
    return taken(depth_ == Depth::List && builder.addId(text_), error);
  }
  bool on_number_part(json::string_view, json::error_code& error) { return refuse(error); }
  bool on_int64(std::int64_t, json::string_view, json::error_code& error) { return refuse(error); }
  bool on_uint64(std::uint64_t, json::string_view, json::error_code& error) { return refuse(error); }
  bool on_double(double, json::string_view, json::error_code& error) { return refuse(error); }
  bool on_bool(bool, json::error_code& error) { return refuse(error); }
  bool on_null(json::error_code& error) { return refuse(error); }
  bool on_comment_part(json::string_view, json::error_code& error) { return refuse(error); }
  bool on_comment(json::string_view, json::error_code& error) { return refuse(error); }

 private:
  enum class Depth { Document, Map, List };

  // Moves one level only from the expected one. In {"1":{ the second brace finds depth_ at Map
  // instead of Document, and in [[ the first bracket finds Document instead of Map; both are
  // refused.
  bool enter(Depth from, Depth to, json::error_code& error) {
    if (depth_ != from) return refuse(error);
    depth_ = to;
    return true;
  }
  // The builder has already read text_ when this runs, so it can be emptied for the next key or
  // id.
  bool taken(bool fits, json::error_code& error) {
    text_.clear();
    return fits || refuse(error);
  }
  // Boost.JSON requires a handler that returns false to have set the error.
  static bool refuse(json::error_code& error) {
    error = json::error::syntax;
    return false;
  }

  Depth depth_ = Depth::Document;
  std::string text_;
};

}  // namespace

struct IdListsParser::Parser : json::basic_parser<PackingHandler> {
  Parser() : json::basic_parser<PackingHandler>(json::parse_options{}) {}
};

IdListsParser::IdListsParser(json::storage_ptr storage)
    : parser_(std::make_unique<Parser>()), storage_(std::move(storage)) {}

// Defined here because unique_ptr needs the complete Parser to delete it.
IdListsParser::~IdListsParser() = default;

bool IdListsParser::write(std::string_view bytes) {
  json::error_code error;
  if (!failed_) parser_->write_some(true, bytes.data(), bytes.size(), error);
  failed_ = failed_ || error;
  return !failed_;
}

std::optional<json::value> IdListsParser::finish() {
  json::error_code error;
  // With no more bytes to come, an empty or cut-off text becomes an error here.
  if (!failed_) parser_->write_some(false, "", 0, error);
  if (failed_ || error || !parser_->done()) return std::nullopt;
  return parser_->handler().builder.finish(storage_);
}
