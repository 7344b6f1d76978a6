/*
 * Decides from the Accept-Encoding header whether a client takes gzip, and packs an answer in one
 * pass through zlib. acceptsGzip() walks the comma-separated entries and compares codings without
 * regard to case. gzip() sizes its output for the worst case up front, so one deflate() call can
 * finish the stream. Neither keeps state between calls.
 */
#include "server/AnswerCompression.hpp"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace lumo::shop {

namespace {

// The fastest level: the first load of 10 000 products still shrinks to about a tenth,
// at a fraction of the default level's time.
constexpr int kLevel = Z_BEST_SPEED;
// 15 window bits plus 16: a gzip header and trailer instead of zlib's.
constexpr int kGzipWindow = 15 + 16;
// zlib's own default, passed because deflateInit2 wants it spelled out.
constexpr int kMemoryLevel = 8;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "q=0", "q=0.0" and the like refuse the coding.
bool refused(std::string_view parameters) {
  const auto q = parameters.find("q=");
  if (q == std::string_view::npos) return false;
  const auto value = trimmed(parameters.substr(q + 2));
  // "0.000" holds nothing but zeros and dots and is refused; "0.5" stops at the 5 and is accepted.
  return value.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

bool AnswerCompression::acceptsGzip(std::string_view acceptEncoding) {
  while (!acceptEncoding.empty()) {
    const auto comma = acceptEncoding.find(',');
    // Without a comma the npos length takes all that is left, and the loop ends after this entry.
    const auto entry = acceptEncoding.substr(0, comma);
    acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
    const auto semicolon = entry.find(';');
    const auto coding = trimmed(entry.substr(0, semicolon));
    const auto parameters = semicolon == std::string_view::npos ? std::string_view() : entry.substr(semicolon + 1);
    if ((sameWord(coding, "gzip") || coding == "*") && !refused(parameters)) return true;
  }
  return false;
}

std::optional<std::string> AnswerCompression::gzip(std::string_view bytes) {
  // avail_in is a uInt, so a longer input would lose its upper bits in the cast below.
  if (bytes.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  // The bound depends on the stream's settings, so it is asked for after deflateInit2.
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  // Ended before the result is checked, so a failed run frees zlib's memory too.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return packed;
}

}  // namespace lumo::shop
