#pragma once
// gzip on the wire for the service's JSON answers: big answers (the first load of a large
// catalogue runs to megabytes of repetitive JSON) go compressed to a client that accepts it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::shop {

class AnswerCompression {
 public:
  // Smaller answers go as they are: compressing them saves less than it costs.
  static constexpr std::size_t kSmallestCompressed = 4096;

  // True when the request's Accept-Encoding lists gzip (or "*") without "q=0".
  static bool acceptsGzip(std::string_view acceptEncoding);
  // The gzip stream of `bytes`; none when zlib fails.
  static std::optional<std::string> gzip(std::string_view bytes);

  // Bytes compressed on their own into deflate blocks that end on a byte boundary with
  // nothing carried over, so that pieces made at different times join into one gzip
  // stream: a kept text is compressed once, not for every answer that carries it.
  struct Piece {
    std::string blocks;
    std::uint32_t crc = 0;  // CRC-32 of the bytes
    std::uint64_t length = 0;
  };
  // last: the piece that ends the stream. None when zlib fails.
  static std::optional<Piece> deflatePiece(std::string_view bytes, bool last);
  // The gzip stream of the pieces' bytes one after the other; the last must end it.
  static std::string gzipOf(const std::vector<const Piece*>& pieces);
};

}  // namespace lumo::shop
