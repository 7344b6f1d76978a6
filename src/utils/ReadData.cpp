/*
 * Carries one service request from the shared queue to its listeners. read() queues the text and
 * send() posts it once the request is at the front; until then a timer looks again. An answer is
 * parsed and prepared on the worker and reaches completed on the event loop, while a failure emits
 * lost. Each outcome calls leaveQueue() first, or the requests behind would keep waiting. After an
 * I/O error the same object sends probes outside the queue.
 */
#include "src/utils/ReadData.hpp"

#include "platform/json/Json.hpp"
#include "platform/json/RecordPool.hpp"
#include "platform/net/AnswerParser.hpp"
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Trace.hpp"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

lumo::EventLoop& loop() { return lumo::Runtime::current().loop(); }

// Texts of an answer are shown on one line: line breaks are taken out of every text
// value after parsing, so escaped backslashes and other valid content stay intact.
void removeLineBreaks(boost::json::value& v) {
  if (boost::json::string* s = v.if_string()) {
    if (s->find('\n') == boost::json::string::npos) return;
    std::string text(s->begin(), s->end());
    // Only line feeds go: "a\r\nb" becomes "a\rb".
    std::erase(text, '\n');
    *s = text;
  } else if (boost::json::array* a = v.if_array()) {
    for (boost::json::value& element : *a) removeLineBreaks(element);
  } else if (boost::json::object* o = v.if_object()) {
    for (auto& member : *o) removeLineBreaks(member.value());
  }
}

}  // namespace

std::optional<boost::json::value> ReadData::parseAnswer(std::string_view body) {
  // Services written in some languages put a byte-order mark before their output.
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (body.starts_with(byteOrderMark)) body.remove_prefix(byteOrderMark.size());
  std::optional<boost::json::value> parsed = lumo::json::tryParse(body, lumo::json::RecordPool::storage());
  if (parsed) removeLineBreaks(*parsed);
  return parsed;
}

// The constructor is private, so make_shared cannot reach it; a shared owner must exist before
// read(), which calls shared_from_this().
std::shared_ptr<ReadData> ReadData::create(Link link) { return std::shared_ptr<ReadData>(new ReadData(std::move(link))); }

void ReadData::read(std::string text, bool largeAnswer) {
  text_ = std::move(text);
  largeAnswer_ = largeAnswer;
  // Queued before the test, so that a request entering an empty queue finds itself in front and is
  // sent at once.
  link_.queue->push_back(shared_from_this());
  if (link_.queue->front().get() == this) {
    send(text_, largeAnswer_);
  } else {
    waitForTurn();
  }
}

void ReadData::waitForTurn() {
  loop().callLater(turnCheckMs, [self = shared_from_this()] { self->onTurnCheck(); });
}

void ReadData::onTurnCheck() {
  if (!link_.queue->empty() && link_.queue->front().get() == this) {
    send(text_, largeAnswer_);
  } else {
    waitForTurn();
  }
}

// Posts and timers hold the request itself: once it has left the queue, a probing
// request is kept alive by nothing else.
void ReadData::send(const std::string& body, bool largeAnswer) {
  auto done = [self = shared_from_this()](lumo::net::HttpResult&& result) { self->onResult(std::move(result)); };
  try {
    lumo::net::HttpTransport& http = lumo::Runtime::current().http();
    if (largeAnswer) {
      http.postLargeForm(link_.serviceUrl, body, std::move(done));
    } else {
      http.postForm(link_.serviceUrl, body, std::move(done));
    }
  } catch (const std::exception& error) {
    // A post that cannot even be started must not hold up the queue.
    lumo::trace(std::string("request not started: ") + error.what());
    // Posted rather than called, so that lost is emitted at a later turn and not from inside the
    // read() or timer call that tried to send.
    loop().post([self = shared_from_this()] { self->onNetworkError(); });
  }
}

void ReadData::onResult(lumo::net::HttpResult&& result) {
  switch (result.outcome) {
    case lumo::net::Outcome::Answer: onAnswer(std::move(result.body)); break;
    case lumo::net::Outcome::IoError:
      lumo::trace("service unreachable (" + result.detail + "), probing every 5 s");
      if (result.tooLarge) link_.answerTooLarge();
      onIoError();
      break;
    case lumo::net::Outcome::NetworkError:
      lumo::trace("request failed (" + result.detail + ")");
      onNetworkError();
      break;
  }
}

void ReadData::onAnswer(std::string body) {
  // Leaving before the parse lets the next request go out while this body is still being worked
  // on. A probe's answer finds nothing to remove.
  leaveQueue();
  if (probing_) {
    probing_ = false;
    link_.serviceBack();
  }
  lumo::net::AnswerParser::shared().parse(
      [self = shared_from_this(), body = std::move(body), prepare = link_.preparer()]() mutable
      -> std::function<void()> {
        // Held through shared pointers, so that the returned function is cheap to copy and its
        // const call can still pass on changeable references.
        auto answer = std::make_shared<std::optional<boost::json::value>>(parseAnswer(body));
        // Frees the body before prepare runs, so that a large answer's text and its prepared parts
        // are not held at the same time.
        std::string().swap(body);
        auto prepared = std::make_shared<PreparedAnswer>(*answer ? prepare(**answer) : PreparedAnswer{});
        return [self, answer, prepared] { self->onParsed(*answer, *prepared); };
      },
      loop());
}

void ReadData::onParsed(std::optional<boost::json::value>& answer, PreparedAnswer& prepared) {
  if (!answer) {
    // An unreadable answer counts as a lost one: a sender's indicator comes down.
    lumo::trace("answer is not JSON; handled as a lost request");
    boost::json::value empty = boost::json::object{};
    completed.emit(empty, prepared);
    reportLost();
    return;
  }
  completed.emit(*answer, prepared);
}

void ReadData::onIoError() {
  leaveQueue();
  reportLost();
  probing_ = true;
  // A probe that ends in an I/O error comes back here and sets the next timer; one that ends in a
  // network error sets none, which stops the probing.
  loop().callLater(probeDelayMs, [self = shared_from_this()] { self->send(probeText, false); });
}

void ReadData::onNetworkError() {
  leaveQueue();
  reportLost();
  probing_ = false;
}

void ReadData::leaveQueue() {
  std::erase_if(*link_.queue, [this](const std::shared_ptr<ReadData>& r) { return r.get() == this; });
}

void ReadData::reportLost() {
  // Failed probes pass here too; the flag keeps them from telling the listeners again.
  if (lostReported_) return;
  lostReported_ = true;
  lost.emit();
}
