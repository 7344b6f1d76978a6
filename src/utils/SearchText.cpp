#include "src/utils/SearchText.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace {

constexpr auto kFoldOptions =
    static_cast<utf8proc_option_t>(UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
constexpr utf8proc_int32_t kReplacement = 0xFFFD;

void appendCodePoint(std::string& out, utf8proc_int32_t codePoint) {
  std::array<utf8proc_uint8_t, 4> bytes{};
  const utf8proc_ssize_t length = utf8proc_encode_char(codePoint, bytes.data());
  out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length));
}

// Folds one code point into out; decomposition, folding and mark removal act on each
// code point alone, so folding a text code point by code point gives the library's
// result for the whole text.
void appendFolded(std::string& out, utf8proc_int32_t codePoint) {
  std::array<utf8proc_int32_t, 32> folded{};
  int lastBoundClass = 0;
  const utf8proc_ssize_t count = utf8proc_decompose_char(codePoint, folded.data(), folded.size(), kFoldOptions,
                                                         &lastBoundClass);
  if (count < 0 || count > static_cast<utf8proc_ssize_t>(folded.size())) {
    appendCodePoint(out, kReplacement);
    return;
  }
  for (utf8proc_ssize_t i = 0; i < count; ++i) appendCodePoint(out, folded[static_cast<std::size_t>(i)]);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string SearchText::fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = bytes[at];
    // Plain ASCII, most of any name, without the library's tables.
    if (c < 0x80) {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
      ++at;
      continue;
    }
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &codePoint);
    if (length <= 0) {
      appendCodePoint(out, kReplacement);
      ++at;
      continue;
    }
    appendFolded(out, codePoint);
    at += static_cast<std::size_t>(length);
  }
  return out;
}

// Folded first, so that white space a compatibility form gives (a no-break space) also
// separates words.
std::vector<std::string> SearchText::words(std::string_view query) {
  const std::string folded = fold(query);
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < folded.size()) {
    while (at < folded.size() && isSpace(folded[at])) ++at;
    std::size_t end = at;
    while (end < folded.size() && !isSpace(folded[end])) ++end;
    if (end > at) words.push_back(folded.substr(at, end - at));
    at = end;
  }
  return words;
}

bool SearchText::holdsAll(std::string_view foldedText, const std::vector<std::string>& words) {
  return std::ranges::all_of(words,
                             [&](const std::string& word) { return foldedText.find(word) != std::string_view::npos; });
}
