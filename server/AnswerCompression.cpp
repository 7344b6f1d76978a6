/*
 * Decides whether a client takes gzip and produces the gzip bytes, in one of two ways. A whole
 * text can be packed in a single call, or separately deflated pieces can be joined later under one
 * header and trailer without compressing them again. For joining, each piece carries the checksum
 * and length of its uncompressed bytes, from which the trailer is worked out. Each compression
 * uses a zlib state of its own, so calls share nothing that changes.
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
constexpr int kMemoryLevel = 8;
// Negative window bits: raw deflate blocks, for pieces of a stream whose header and
// trailer are written apart.
constexpr int kRawWindow = -15;
// A gzip header without name, comment or time (RFC 1952), from an unknown system.
constexpr unsigned char kGzipHeader[] = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 0xff};

// Returns a view into the caller's bytes, not a copy. The casts matter because std::isspace is
// undefined for negative char values.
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
  // A value made only of zeros and dots refuses: "0.000" does, "0.5" does not because of its 5. An
  // empty value counts as a refusal as well.
  return value.find_first_not_of("0.") == std::string_view::npos;
}

// Lowest byte first whatever the host's byte order, as gzip's trailer wants it: 0x01020304 is
// written as 04 03 02 01.
void appendLittleEndian(std::string& out, std::uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) out.push_back(static_cast<char>((value >> (8 * byte)) & 0xff));
}

}  // namespace

bool AnswerCompression::acceptsGzip(std::string_view acceptEncoding) {
  while (!acceptEncoding.empty()) {
    const auto comma = acceptEncoding.find(',');
    const auto entry = acceptEncoding.substr(0, comma);
    // Moves on past the comma before the entry is judged; without a comma the rest becomes empty
    // and the loop ends after this entry. For "deflate, gzip;q=0.5" the first round finds no
    // match, and the second trims " gzip" and accepts it.
    acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
    const auto semicolon = entry.find(';');
    const auto coding = trimmed(entry.substr(0, semicolon));
    const auto parameters = semicolon == std::string_view::npos ? std::string_view() : entry.substr(semicolon + 1);
    if ((sameWord(coding, "gzip") || coding == "*") && !refused(parameters)) return true;
  }
  return false;
}

std::optional<std::string> AnswerCompression::gzip(std::string_view bytes) {
  // zlib counts input in uInt; a longer text would be cut short by the cast below and only partly
  // packed.
  if (bytes.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  // The bound depends on the settings given to deflateInit2, so it is asked for afterwards. With
  // that much room a single Z_FINISH call can complete the stream.
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  // Comes before the result is checked, so that zlib's state is freed on failure too.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return packed;
}

std::optional<AnswerCompression::Piece> AnswerCompression::deflatePiece(std::string_view bytes, bool last) {
  if (bytes.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, kRawWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // A full flush ends the blocks on a byte boundary and forgets what came before.
  const int flush = last ? Z_FINISH : Z_FULL_FLUSH;
  Piece piece;
  // deflateBound reckons with Z_FINISH, while a full flush adds an empty stored block; hence the
  // spare bytes. Should the buffer still fill up, the loop doubles it.
  piece.blocks.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 16);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int result = Z_OK;
  do {
    if (stream.total_out == piece.blocks.size()) piece.blocks.resize(piece.blocks.size() * 2);
    // Worked out anew in each round, since resize may have moved the buffer; total_out tells how
    // much is already written.
    stream.next_out = reinterpret_cast<Bytef*>(piece.blocks.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(piece.blocks.size() - stream.total_out);
    result = deflate(&stream, flush);
  } while (result == Z_OK && stream.avail_out == 0);
  piece.blocks.resize(stream.total_out);
  deflateEnd(&stream);
  // Success looks different for the two flushes: the last piece must reach the end of the stream,
  // any other leaves it open with Z_OK.
  if (result != (last ? Z_STREAM_END : Z_OK)) return std::nullopt;
  // Taken over the uncompressed bytes, because gzip's trailer describes the unpacked content.
  piece.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  piece.length = bytes.size();
  return piece;
}

std::string AnswerCompression::gzipOf(const std::vector<const Piece*>& pieces) {
  // The 8 bytes are the trailer: four of checksum and four of length.
  std::size_t size = sizeof kGzipHeader + 8;
  for (const Piece* piece : pieces) size += piece->blocks.size();
  std::string stream(reinterpret_cast<const char*>(kGzipHeader), sizeof kGzipHeader);
  stream.reserve(size);
  uLong crc = crc32(0, nullptr, 0);
  std::uint64_t length = 0;
  for (const Piece* piece : pieces) {
    stream.append(piece->blocks);
    // Combining needs the length of the piece being added, and the order counts. For pieces of 10
    // and 20 bytes the first checksum is carried over 20 more bytes and merged with the second,
    // giving that of all 30 without reading them again.
    crc = crc32_combine(crc, piece->crc, static_cast<z_off_t>(piece->length));
    length += piece->length;
  }
  appendLittleEndian(stream, static_cast<std::uint32_t>(crc));
  appendLittleEndian(stream, static_cast<std::uint32_t>(length));  // the length modulo 2^32
  return stream;
}

}  // namespace lumo::shop
