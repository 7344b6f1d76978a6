/*
 * Counts and cuts UTF-8 text at code-point boundaries by skipping continuation bytes, those of the
 * form 10xxxxxx. It does not validate the text.
 */
#include "platform/controls/Utf8.hpp"

namespace lumo::utf8 {

namespace {
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where the code point after `start` begins.
std::size_t nextStart(std::string_view text, std::size_t start) {
  // Stepping at least one byte, even from a stray continuation byte, is what ends the loops in
  // length and prefix.
  std::size_t next = start + 1;
  while (next < text.size() && isContinuation(text[next])) ++next;
  return next;
}
}  // namespace

std::size_t length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = nextStart(text, at)) ++count;
  return count;
}

std::string dropLast(std::string_view text) {
  if (text.empty()) return {};
  // For the bytes 61 C3 A9, last moves from 2 to 1, so 61 remains.
  std::size_t last = text.size() - 1;
  while (last > 0 && isContinuation(text[last])) --last;
  return std::string(text.substr(0, last));
}

std::string prefix(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) end = nextStart(text, end);
  return std::string(text.substr(0, end));
}

}  // namespace lumo::utf8
