#pragma once
// gzip on the wire for the service's JSON answers: big answers (the first load of a large
// catalogue runs to megabytes of repetitive JSON) go compressed to a client that accepts it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::shop {

class AnswerCompression {
 public:
  // Smaller answers go as they are: compressing them saves less than it costs.
  static constexpr std::size_t kSmallestCompressed = 4096;

  // True when the request's Accept-Encoding lists gzip (or "*") without "q=0".
  static bool acceptsGzip(std::string_view acceptEncoding);
  // The gzip stream of `bytes`; none when zlib fails.
  static std::optional<std::string> gzip(std::string_view bytes);
};

}  // namespace lumo::shop
