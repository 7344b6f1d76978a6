// gzip on the wire: big JSON answers go compressed to clients that accept it, small ones
// and clients that do not accept it get the plain JSON.
#include <gtest/gtest.h>

#include "ShopHarness.hpp"
#include "server/AnswerCompression.hpp"

#include <zlib.h>

namespace {

using lumo::shop::AnswerCompression;

// Checks gzip answers at two levels: the AnswerCompression functions directly, then whole requests
// to a running shop. The direct cases judge header parsing and unpack joined pieces with zlib
// itself, so the result does not rest on the shop's own code. The request cases turn off the
// client's unpacking to see what was really sent, and drop the changing "now" member before
// comparing answers.
TEST(AnswerCompressionTest, ReadsAcceptEncoding) {
  const std::pair<const char*, bool> cases[] = {
      {"gzip", true},          {"deflate, gzip, br, zstd", true}, {"GZip", true},
      {"br;q=1.0, gzip;q=0.5", true}, {"*", true},                {"gzip;q=0", false},
      {"gzip; q=0.000", false}, {"br", false},                     {"identity", false},
      {"", false},             {"x-gzip2", false},
  };
  for (const auto& [header, accepted] : cases) EXPECT_EQ(AnswerCompression::acceptsGzip(header), accepted) << header;
}

// What a client's gzip decoder makes of a stream; nothing when it is not a whole one.
std::optional<std::string> gunzip(const std::string& packed) {
  z_stream stream{};
  // 15 is zlib's largest window, and adding 16 makes it accept a gzip wrapper only, so a bare zlib
  // or deflate stream fails.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
  std::string out;
  char buffer[65536];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  // Each round unpacks up to 64 KB. Cut-off input ends the loop with an error code, not with
  // Z_STREAM_END.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  // Leftover input counts as failure too, so a second stream or stray bytes behind the first are
  // noticed.
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

// Pieces compressed apart (a kept catalogue text once, an answer's own members per
// answer) join into one gzip stream of their bytes, however long each is.
TEST(AnswerCompressionTest, PiecesCompressedApartJoinIntoOneStream) {
  std::string catalogue;
  // Makes more than half a megabyte, far beyond one output buffer, next to pieces of a few bytes.
  for (int id = 0; id < 20000; ++id) catalogue += R"({"id":")" + std::to_string(id) + R"(","name":"Dress"},)";
  // Includes an empty piece in the middle and an answer that is one empty piece, which must still
  // form a complete stream.
  const std::vector<std::vector<std::string>> cases = {
      {"{", catalogue, R"("now":"2026"})"},
      {"{", "", catalogue, "}"},
      {"{", "\"a\":1,", "\"b\":2,", R"("c":3})"},
      {""},
  };
  for (const std::vector<std::string>& texts : cases) {
    std::vector<lumo::shop::AnswerCompression::Piece> pieces;
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The second argument marks the last piece, the one that has to end the stream: with four
      // texts, only i = 3.
      auto piece = AnswerCompression::deflatePiece(texts[i], i + 1 == texts.size());
      ASSERT_TRUE(piece);
      pieces.push_back(std::move(*piece));
      joined += texts[i];
    }
    std::vector<const lumo::shop::AnswerCompression::Piece*> order;
    // Pointers are taken only once pieces is complete, because push_back may move its elements.
    for (const auto& piece : pieces) order.push_back(&piece);
    EXPECT_EQ(gunzip(AnswerCompression::gzipOf(order)), joined) << texts.size() << " pieces";
  }
}

std::string firstLoadForm() {
  const boost::json::object envelope{{"lang", "hu"}, {"action", "reqFirstLoad"}, {"options", boost::json::object{}}};
  return "data=" + httplib::detail::encode_query_param(boost::json::serialize(envelope));
}

// Takes a copy, so the caller's answer keeps its "now", which can differ between two requests.
boost::json::object withoutClock(boost::json::value answer) {
  auto object = answer.as_object();
  object.erase("now");
  return object;
}

TEST(CompressedAnswerTest, BigAnswersGoCompressedOnlyWhenAccepted) {
  ShopHarness shop;
  const auto plainClient = shop.newClient();
  // Leaves the body as it came over the wire, so its size and headers can be judged.
  plainClient->set_decompress(false);
  const auto plain = plainClient->Post("/appservice/App.php", firstLoadForm(), "application/x-www-form-urlencoded");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));

  const auto packedClient = shop.newClient();
  packedClient->set_decompress(false);
  const httplib::Headers gzip{{"Accept-Encoding", "gzip, deflate"}};
  const auto packed = packedClient->Post("/appservice/App.php", gzip, firstLoadForm(), "application/x-www-form-urlencoded");
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  // The packed body must be less than a quarter of the plain one.
  EXPECT_LT(packed->body.size() * 4, plain->body.size());

  const auto decodingClient = shop.newClient();
  // This client keeps its default unpacking and must end up with the same JSON as the plain one.
  const auto decoded = decodingClient->Post("/appservice/App.php", gzip, firstLoadForm(), "application/x-www-form-urlencoded");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(withoutClock(boost::json::parse(decoded->body)), withoutClock(boost::json::parse(plain->body)));
}

TEST(CompressedAnswerTest, SmallAnswersGoAsTheyAre) {
  ShopHarness shop;
  const auto client = shop.newClient();
  client->set_decompress(false);
  const auto answer = client->Post("/appservice/App.php", {{"Accept-Encoding", "gzip"}}, "data=%7B%22test%22%3A1%7D",
                                   "application/x-www-form-urlencoded");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->has_header("Content-Encoding"));
  // The body parses as JSON directly, which shows that it was not packed.
  EXPECT_EQ(withoutClock(boost::json::parse(answer->body)), (boost::json::object{{"test", 1}}));
}

}  // namespace
