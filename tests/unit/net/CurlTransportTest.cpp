/*
 * Runs CurlTransport against real sockets on the loopback address. The peers live on threads of
 * their own: an HTTP server that records what it received, sockets that refuse or stay silent, and
 * a server that floods the client. The test thread turns the event loop until a Collected object
 * has been given its result, or a time bound passes. State shared with a server thread therefore
 * sits behind a mutex or an atomic, and each Collected has to outlive the requests that may still
 * call it.
 */
#include "platform/net/CurlTransport.hpp"
#include "platform/runtime/RealClock.hpp"
#include "tests/unit/net/SelfSignedCertificate.hpp"
#include "tests/unit/net/ServerThread.hpp"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

using lumo::EventLoop;
using lumo::RealClock;
using lumo::net::CurlOptions;
using lumo::net::CurlTransport;
using lumo::net::HttpResult;
using lumo::net::Outcome;

namespace {

// A socket bound to a free loopback port; listening, it accepts connections into the
// kernel's backlog and never answers; closed, the port refuses connections.
class LoopbackSocket {
 public:
  // The port is left at zero in the address, so the kernel picks a free one, and getsockname reads
  // back which. In the closed form the number is kept after the socket is gone, which gives a port
  // with no listener behind it.
  explicit LoopbackSocket(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (listening) {
      ::listen(fd_, 8);
    } else {
      ::close(fd_);
      // Marks the descriptor as closed. The number may be given to another socket, which the
      // destructor would otherwise close.
      fd_ = -1;
    }
  }
  ~LoopbackSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }
  int fd() const { return fd_; }

 private:
  int fd_;
  int port_ = 0;
};

// A real HTTP peer on loopback, run on its own thread for the test's lifetime.
class LoopbackServer {
 public:
  // What one request looked like on arrival, copied out of the server's request object so that it
  // can be read after the handler has returned.
  struct Seen {
    std::string body;
    std::string dataField;  // the form field as the server decodes it
    std::multimap<std::string, std::string> headers;
  };

  LoopbackServer() {
    server_.Post("/appservice/App.php", [this](const httplib::Request& req, httplib::Response& res) {
      remember(req);
      res.set_content("{\"now\":\"2026-01-01\",\"text\":\"\xC3\xA1rv\xC3\xADz\"}", "application/json; charset=utf-8");
    });
    // Reads the body piece by piece, since httplib limits the size of the url-encoded forms it
    // parses itself. Nothing is decoded here, so dataField stays empty and the raw body is what a
    // test compares.
    server_.Post("/big", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
      std::string body;
      read([&](const char* data, std::size_t length) {
        body.append(data, length);
        return true;
      });
      // The handlers run on server threads while the test reads through lastSeen(), so both sides
      // take the lock.
      std::lock_guard<std::mutex> lock(mutex_);
      seen_ = Seen{body, {}, {req.headers.begin(), req.headers.end()}};
      res.set_content("{}", "application/json");
    });
    // Sent gzip-compressed whatever the request accepts: the transport must decode it.
    server_.Post("/packed", [](const httplib::Request&, httplib::Response& res) {
      std::string packed;
      httplib::detail::gzip_compressor().compress(packedJson().data(), packedJson().size(), true,
                                                  [&packed](const char* data, std::size_t length) {
                                                    packed.append(data, length);
                                                    return true;
                                                  });
      // This header is what tells the client that the bytes need unpacking; without it they would
      // count as the answer itself.
      res.set_header("Content-Encoding", "gzip");
      res.set_content(packed, "application/json; charset=utf-8");
    });
    server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server_.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/appservice/App.php"); });
    server_.Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Get("/img/p/1/1.jpg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(allBytes(), "image/jpeg");
    });
    running_ = std::make_unique<ServerThread>(server_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(running_->port()) + path;
  }
  // Returns a copy made under the lock, empty until a recording handler has run. A later request
  // replaces the earlier one.
  std::optional<Seen> lastSeen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

  static const std::string& packedJson() {
    static const std::string json = [] {
      std::string text = "[";
      for (int i = 0; i < 2000; ++i) text += "{\"id_product\":\"" + std::to_string(i) + "\"},";
      // Every entry ends in a comma, so the last one is overwritten by the closing bracket and the
      // text is valid JSON.
      text.back() = ']';
      return text;
    }();
    return json;
  }

  static std::string allBytes() {
    std::string bytes;
    // 64 rounds of 256 values make 16384 bytes. They include zero, carriage return and line feed,
    // which text handling would cut short or change.
    for (int round = 0; round < 64; ++round)
      for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
  }

 private:
  void remember(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps the body both as it came over the wire and as the server decodes its data field, so
    // the encoding can be checked from both ends.
    seen_ = Seen{req.body, req.get_param_value("data"), {req.headers.begin(), req.headers.end()}};
  }

  httplib::Server server_;
  std::mutex mutex_;
  std::optional<Seen> seen_;
  std::unique_ptr<ServerThread> running_;  // last: stops before the handlers' state goes
};

// Counts completions and keeps the last result. The callback holds a pointer to this object, so it
// must stay in place until the request has ended, been cancelled or lost its transport.
struct Collected {
  int calls = 0;
  HttpResult result;
  lumo::net::HttpTransport::Completion completion() {
    return [this](const HttpResult& r) {
      ++calls;
      result = r;
    };
  }
};

class CurlTransportTest : public testing::Test {
 protected:
  // Waits on sockets by turning the loop until `done` or the bound, whichever first.
  void pumpUntil(const std::function<bool()>& done, double boundMs = 5000) {
    // The bound is in real time, since sockets do not follow a manual clock. When it passes the
    // function just returns, and the caller has to check whether the condition was met.
    const double end = clock.nowMs() + boundMs;
    while (!done() && clock.nowMs() < end) loop.runOnce();
  }
  HttpResult waitFor(Collected& c) {
    pumpUntil([&] { return c.calls > 0; });
    // Catches both a completion that never came and one delivered twice in the same turn. After a
    // timeout the check fails and the default result is returned.
    EXPECT_EQ(c.calls, 1);
    return c.result;
  }

  RealClock clock;
  EventLoop loop{clock};
};

std::set<std::string> headerNames(const std::multimap<std::string, std::string>& headers) {
  // httplib puts these entries among the request headers itself; they were not sent by the client
  // and would spoil the comparison.
  static const std::set<std::string> addedByServer{"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};
  // A set drops repeated names and keeps them sorted, which the ordered list in the header check
  // relies on.
  std::set<std::string> names;
  for (const auto& entry : headers)
    if (!addedByServer.count(entry.first)) names.insert(entry.first);
  return names;
}

TEST_F(CurlTransportTest, PostsOnlyTheEncodedDataFieldAndDeliversTheAnswer) {
  LoopbackServer server;
  CurlTransport transport(loop);
  // Holds characters with a meaning of their own in a form body: space, ampersand, equals and
  // plus, as well as a two-byte UTF-8 letter and a closing line feed.
  const std::string data = "{\"a\":\"x y&z=1+2/\xC5\x91\"}\n";
  Collected c;
  transport.postForm(server.url("/appservice/App.php"), data, c.completion());
  EXPECT_EQ(transport.inFlight(), 1u);
  HttpResult result = waitFor(c);

  EXPECT_EQ(result.outcome, Outcome::Answer);
  EXPECT_EQ(result.httpStatus, 200);
  EXPECT_EQ(result.body, "{\"now\":\"2026-01-01\",\"text\":\"\xC3\xA1rv\xC3\xADz\"}");
  EXPECT_EQ(transport.inFlight(), 0u);
  std::optional<LoopbackServer::Seen> seen = server.lastSeen();
  ASSERT_TRUE(seen);
  // Each reserved byte is escaped by itself. The space becomes %20 and not a plus, the real plus
  // becomes %2B, and the letter's two bytes become %C5%91.
  EXPECT_EQ(seen->body, "data=%7B%22a%22%3A%22x%20y%26z%3D1%2B2%2F%C5%91%22%7D%0A");
  EXPECT_EQ(seen->dataField, data);
  EXPECT_EQ(seen->headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_THAT(headerNames(seen->headers),
              testing::ElementsAre("Accept", "Accept-Encoding", "Content-Length", "Content-Type", "Host"))
      << "no Expect, User-Agent or other header of ours";
  EXPECT_NE(seen->headers.find("Accept-Encoding")->second.find("gzip"), std::string::npos);
}

TEST_F(CurlTransportTest, DeliversACompressedAnswerDecoded) {
  LoopbackServer server;
  CurlTransport transport(loop);
  Collected c;
  transport.postForm(server.url("/packed"), "{}", c.completion());
  const HttpResult result = waitFor(c);
  EXPECT_EQ(result.outcome, Outcome::Answer);
  EXPECT_EQ(result.body, LoopbackServer::packedJson());
}

TEST_F(CurlTransportTest, LargeBodyGoesAtOnceWithoutExpectContinue) {
  LoopbackServer server;
  CurlTransport transport(loop);
  const std::string data(2 * 1024 * 1024, 'x');  // large enough for curl to ask for 100-continue
  Collected c;
  transport.postForm(server.url("/big"), data, c.completion());
  EXPECT_EQ(waitFor(c).outcome, Outcome::Answer);
  std::optional<LoopbackServer::Seen> seen = server.lastSeen();
  ASSERT_TRUE(seen);
  // The letter x needs no escaping, so the body is the prefix followed by the data unchanged.
  EXPECT_EQ(seen->body, "data=" + data);
  EXPECT_EQ(seen->headers.count("Expect"), 0u);
}

TEST_F(CurlTransportTest, DownloadKeepsBinaryBytesIntact) {
  LoopbackServer server;
  CurlTransport transport(loop);
  Collected c;
  transport.download(server.url("/img/p/1/1.jpg"), c.completion());
  HttpResult result = waitFor(c);
  EXPECT_EQ(result.outcome, Outcome::Answer);
  EXPECT_EQ(result.body, LoopbackServer::allBytes());
}

struct FailureCase {
  std::string name;
  std::string path;  // on the answering server; empty: use `port`
  enum { Answering, ClosedPort, Silent } peer;
  Outcome outcome;
  int httpStatus;
};

// Named by its case, so test names stay short.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CurlFailures : public CurlTransportTest, public testing::WithParamInterface<FailureCase> {};

// Each case ends in exactly one completion, whether the peer answers with an error, refuses the
// connection or says nothing. The HTTP status is kept when there was an answer and is 0 when there
// was none.
TEST_P(CurlFailures, EndInOneOutcome) {
  const FailureCase& c = GetParam();
  LoopbackServer server;
  LoopbackSocket closed(false);
  LoopbackSocket silent(true);
  std::string url = c.peer == FailureCase::Answering ? server.url(c.path)
                    : c.peer == FailureCase::ClosedPort
                        ? "http://127.0.0.1:" + std::to_string(closed.port()) + "/appservice/App.php"
                        : "http://127.0.0.1:" + std::to_string(silent.port()) + "/appservice/App.php";
  // The 300 is the time limit in milliseconds that the silent peer runs into.
  CurlTransport transport(loop, CurlOptions{300, false});
  Collected collected;
  const double started = clock.nowMs();
  transport.postForm(url, "{\"test\":1}", collected.completion());
  HttpResult result = waitFor(collected);
  EXPECT_EQ(result.outcome, c.outcome) << result.detail;
  EXPECT_EQ(result.httpStatus, c.httpStatus);
  if (c.peer == FailureCase::Silent) {
    // Shows that the silent case really waited for its limit and did not fail early for another
    // reason; 10 ms are allowed for timer rounding.
    EXPECT_GE(clock.nowMs() - started, 290);
  }
  EXPECT_EQ(transport.inFlight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, CurlFailures,
    testing::Values(FailureCase{"Http500", "/fail", FailureCase::Answering, Outcome::IoError, 500},
                    FailureCase{"RedirectNotFollowed", "/moved", FailureCase::Answering, Outcome::IoError, 302},
                    FailureCase{"EmptyBodyIsAnAnswer", "/empty", FailureCase::Answering, Outcome::Answer, 200},
                    FailureCase{"RefusedConnection", "", FailureCase::ClosedPort, Outcome::IoError, 0},
                    FailureCase{"NoAnswerWithinTheTimeLimit", "", FailureCase::Silent, Outcome::IoError, 0}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A peer on loopback that answers every request with a 100 MB body, declared in a
// Content-Length or streamed until the connection closes, and counts what the client
// took. It stops as soon as the client stops reading (a send that fails, or one that
// waits for more than a second).
class FloodServer {
 public:
  static constexpr std::size_t kBodyBytes = 100u * 1024 * 1024;

  explicit FloodServer(bool declaresLength) : declaresLength_(declaresLength), listening_(true) {
    // The thread starts in the constructor's body, when all the members it uses have been set up.
    // The socket is already listening, so a client may connect before the thread reaches accept.
    thread_ = std::thread([this] { serveOne(); });
  }
  // Waits for the thread through the same join, because destroying a std::thread that is still
  // joinable ends the process.
  ~FloodServer() { bodyBytesSent(); }
  FloodServer(const FloodServer&) = delete;
  FloodServer& operator=(const FloodServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(listening_.port()) + path;
  }
  // The body bytes the client accepted before it stopped reading.
  std::size_t bodyBytesSent() {
    // After the join the count is final. The check lets the destructor call this again after a
    // test already has.
    if (thread_.joinable()) thread_.join();
    return sent_;
  }

 private:
  void serveOne() {
    timeval patience{5, 0};  // a client that never comes ends the server too
    ::setsockopt(listening_.fd(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const int client = ::accept(listening_.fd(), nullptr, nullptr);
    if (client < 0) return;
    // Applies to sending and receiving alike. Once the client stops reading, the socket buffers
    // fill up and a send gives up after a second, which ends the flood.
    timeval wait{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // The request is taken in before the answer, as a client that is still sending its form would
    // not yet be reading.
    readRequest(client);
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    head += declaresLength_ ? "Content-Length: " + std::to_string(kBodyBytes) + "\r\n" : "Connection: close\r\n";
    head += "\r\n";
    if (sendAll(client, head.data(), head.size())) {
      // A full body is 1600 chunks of 64 KB. Only a chunk sent whole is counted, so the total can
      // fall short of what the kernel took by less than one chunk.
      const std::string chunk(64 * 1024, '{');
      while (sent_ < kBodyBytes && sendAll(client, chunk.data(), chunk.size())) sent_ += chunk.size();
    }
    ::close(client);
  }
  // Headers, and a form body as long as its Content-Length.
  static void readRequest(int client) {
    std::string request;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
      // The blank line may arrive split between two reads, so the search covers everything
      // received so far and not just the newest piece.
      headEnd = request.find("\r\n\r\n");
    }
    const std::size_t lengthAt = request.find("Content-Length: ");
    // The 16 skips the header name, its colon and the space. If the header is missing, find
    // returns the largest possible value, the comparison fails and the body length is 0, as for a
    // download.
    const std::size_t bodyLength = lengthAt < headEnd ? std::stoul(request.substr(lengthAt + 16)) : 0;
    // The 4 stands for the blank line's bytes. Part of the body may have come with the headers, so
    // the loop reads only what is still lacking.
    while (request.size() < headEnd + 4 + bodyLength) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
  }
  static bool sendAll(int client, const char* data, std::size_t length) {
    while (length > 0) {
      // A send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing to a
      // connection the client has closed would raise SIGPIPE and end the whole test process.
      const ssize_t put = ::send(client, data, length, MSG_NOSIGNAL);
      if (put <= 0) return false;
      data += put;
      length -= static_cast<std::size_t>(put);
    }
    return true;
  }

  bool declaresLength_;
  LoopbackSocket listening_;
  // Atomic because the server thread adds to it; the thread itself is declared last, after
  // everything it uses.
  std::atomic<std::size_t> sent_ = 0;
  std::thread thread_;
};

struct FloodCase {
  std::string name;
  bool post;             // an answer to a form post, or a picture download
  bool declaresLength;   // the size is announced, or only seen as the bytes arrive
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

class CurlSizeLimits : public CurlTransportTest, public testing::WithParamInterface<FloodCase> {};

// The default limits: 64 MB for an answer, 16 MB for a picture. A 100 MB body is an
// I/O error with a trace line, cut off while it arrives: the client stops reading
// near the limit and never holds the whole body.
TEST_P(CurlSizeLimits, ABodyOverTheLimitIsRefusedWhileItArrives) {
  const FloodCase& c = GetParam();
  FloodServer server(c.declaresLength);
  CurlTransport transport(loop);
  // 67108864 bytes for a form post and 16777216 for a picture. The number also appears in the
  // refusal text, so the expected message is built from it.
  const std::size_t limit = c.post ? 64u * 1024 * 1024 : 16u * 1024 * 1024;
  Collected collected;
  // Capturing starts before the request so that the trace line cannot slip past, and ends before
  // the checks so that their own output is not swallowed.
  testing::internal::CaptureStderr();
  if (c.post) {
    transport.postForm(server.url("/appservice/App.php"), "{\"action\":\"reqFirstLoad\"}", collected.completion());
  } else {
    transport.download(server.url("/img/p/1/1.jpg"), collected.completion());
  }
  HttpResult result = waitFor(collected);
  const std::string trace = testing::internal::GetCapturedStderr();

  EXPECT_EQ(result.outcome, Outcome::IoError);
  EXPECT_TRUE(result.body.empty());
  const std::string refusal = "answer larger than " + std::to_string(limit) + " bytes refused";
  EXPECT_EQ(result.detail, refusal);
  EXPECT_THAT(trace, testing::HasSubstr("[lumo] " + refusal + ": " + server.url("")));
  // This joins the server thread, so the number is read after the last send has ended.
  const std::size_t sent = server.bodyBytesSent();
  // A declared length can be refused before the body is read, so only what fits into buffers may
  // have gone out. A streamed body is noticed at the limit: at most 80 MB for an answer and 32 MB
  // for a picture, both short of the full 100 MB.
  EXPECT_LT(sent, c.declaresLength ? 16u * 1024 * 1024 : limit + 16u * 1024 * 1024) << "the client kept reading";
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, CurlSizeLimits,
    testing::Values(FloodCase{"DeclaredAnswer", true, true}, FloodCase{"StreamedAnswer", true, false},
                    FloodCase{"DeclaredPicture", false, true}, FloodCase{"StreamedPicture", false, false}),
    [](const testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

TEST_F(CurlTransportTest, BodiesUpToTheLimitArriveWhole) {
  LoopbackServer server;
  CurlOptions options;
  // The limit equals the body's size, 16384 bytes, and the body still arrives, so the limit itself
  // is allowed. One byte less, 16383, turns the same download into an error.
  options.maxDownloadBytes = LoopbackServer::allBytes().size();
  CurlTransport transport(loop, options);
  Collected c;
  transport.download(server.url("/img/p/1/1.jpg"), c.completion());
  EXPECT_EQ(waitFor(c).body, LoopbackServer::allBytes());

  options.maxDownloadBytes -= 1;
  CurlTransport tighter(loop, options);
  Collected refused;
  tighter.download(server.url("/img/p/1/1.jpg"), refused.completion());
  EXPECT_EQ(waitFor(refused).outcome, Outcome::IoError);
}

// A form post and a large form post (a whole catalogue) each take an answer just within
// their own limit whole and refuse one a byte beyond it, telling it was too large.
TEST_F(CurlTransportTest, EachFormPostTakesUpToItsOwnAnswerLimit) {
  LoopbackServer server;
  const std::string answer = "{\"now\":\"2026-01-01\",\"text\":\"\xC3\xA1rv\xC3\xADz\"}";
  // The limit that should not matter is set to give the opposite result: 1 byte where the answer
  // has to arrive, double its size where it has to be refused. A transport that looked at the
  // wrong limit would fail each case.
  struct Case {
    const char* name;
    bool large;
    std::size_t answerLimit, largeAnswerLimit;
    bool arrives;
  } cases[] = {
      {"form within its limit", false, answer.size(), 1, true},
      {"form a byte beyond", false, answer.size() - 1, answer.size() * 2, false},
      {"large form within its limit", true, 1, answer.size(), true},
      {"large form a byte beyond", true, answer.size() * 2, answer.size() - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurlOptions options;
    options.maxAnswerBytes = c.answerLimit;
    options.maxLargeAnswerBytes = c.largeAnswerLimit;
    CurlTransport transport(loop, options);
    Collected collected;
    testing::internal::CaptureStderr();
    if (c.large) {
      transport.postLargeForm(server.url("/appservice/App.php"), "{}", collected.completion());
    } else {
      transport.postForm(server.url("/appservice/App.php"), "{}", collected.completion());
    }
    const HttpResult result = waitFor(collected);
    // The captured text is thrown away, but the capture has to be ended in each round, because
    // googletest allows only one at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, c.arrives ? Outcome::Answer : Outcome::IoError);
    EXPECT_EQ(result.body, c.arrives ? answer : "");
    EXPECT_EQ(result.tooLarge, !c.arrives);
  }
}

TEST_F(CurlTransportTest, RefusedAddressesFailOnTheNextTurnWithoutTraffic) {
#ifdef LUMO_ALLOW_CLEARTEXT_HTTP
  // The first address below is refused for being plain http to a host other than this machine,
  // which a build with this macro permits.
  GTEST_SKIP() << "this build allows plain http to any host";
#endif
  CurlTransport transport(loop);
  for (const char* url : {"http://example.invalid/appservice/App.php", "ftp://127.0.0.1/x", "no address"}) {
    SCOPED_TRACE(url);
    Collected c;
    transport.postForm(url, "{}", c.completion());
    // A caller can finish its own bookkeeping after postForm returns, since even an immediate
    // refusal waits for the loop.
    EXPECT_EQ(c.calls, 0) << "never inside the call";
    loop.runOnce();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.result.outcome, Outcome::NetworkError);
  }
}

TEST_F(CurlTransportTest, UntrustedCertificateIsANetworkError) {
  SelfSignedCertificate credentials;
  httplib::SSLServer server(credentials.certificate(), credentials.key());
  // Written on the server's thread and read here, hence atomic. It shows whether the request, with
  // its form body, got as far as the handler.
  std::atomic<bool> reached = false;
  server.Post("/appservice/App.php", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    res.set_content("{}", "application/json");
  });
  ServerThread running(server);
  CurlTransport transport(loop);
  Collected c;
  transport.postForm("https://127.0.0.1:" + std::to_string(running.port()) + "/appservice/App.php", "{\"pw\":1}",
                     c.completion());
  HttpResult result = waitFor(c);
  EXPECT_EQ(result.outcome, Outcome::NetworkError) << result.detail;
  EXPECT_FALSE(reached) << "nothing is sent to a peer that failed verification";
}

TEST_F(CurlTransportTest, CancelledRequestsGetNoCompletion) {
  LoopbackServer server;
  LoopbackSocket silent(true);
  CurlTransport transport(loop);
  Collected refused, hanging, later;
  // This address is refused at once, but the completion is still waiting for the next turn;
  // cancelling has to withdraw it as well.
  transport.cancel(transport.download("ftp://127.0.0.1/x", refused.completion()));
  auto id = transport.postForm("http://127.0.0.1:" + std::to_string(silent.port()) + "/", "{}", hanging.completion());
  // One turn gets the second request under way, so the cancel below meets a transfer in progress
  // and not one that is merely queued.
  loop.runOnce();
  transport.cancel(id);
  EXPECT_EQ(transport.inFlight(), 0u);
  transport.postForm(server.url("/appservice/App.php"), "{}", later.completion());
  // Waiting for a later request gives the loop turns in which a stray completion of the cancelled
  // ones would show up. It also shows that the transport still works after the cancels.
  EXPECT_EQ(waitFor(later).outcome, Outcome::Answer);
  EXPECT_EQ(refused.calls + hanging.calls, 0);
}

TEST_F(CurlTransportTest, CompletionMayStartTheNextRequest) {
  LoopbackServer server;
  CurlTransport transport(loop);
  Collected second;
  int firstCalls = 0;
  transport.postForm(server.url("/appservice/App.php"), "{}", [&](const HttpResult&) {
    ++firstCalls;
    // The new request is added while the transport is still delivering the first result, so
    // delivery must not depend on its list of transfers staying unchanged.
    transport.download(server.url("/img/p/1/1.jpg"), second.completion());
  });
  EXPECT_EQ(waitFor(second).outcome, Outcome::Answer);
  EXPECT_EQ(firstCalls, 1);
}

TEST_F(CurlTransportTest, DestructionDropsEverythingQuietly) {
  LoopbackSocket silent(true);
  // Declared outside the inner scope, so the counters are still there to be read after the
  // transport has gone.
  Collected refused, hanging;
  {
    CurlTransport transport(loop);
    transport.postForm("http://127.0.0.1:" + std::to_string(silent.port()) + "/", "{}", hanging.completion());
    loop.runOnce();
    // No turn follows, so the transport is destroyed with one transfer open and one refusal not
    // yet delivered.
    transport.postForm("ftp://127.0.0.1/", "{}", refused.completion());
  }
  // Work the transport left in the loop would run in these turns. It must neither reach the
  // destroyed transport nor call a completion.
  for (int turn = 0; turn < 3; ++turn) loop.runOnce();
  EXPECT_EQ(refused.calls + hanging.calls, 0);
}

}  // namespace
