#pragma once
// One request to the shop's application service. Requests wait in the app's queue
// and go out one at a time; a request that cannot reach the service is dropped and
// probes the service every 5 s until it answers, which reloads the catalogue.
#include "platform/net/HttpResult.hpp"
#include "platform/runtime/Signal.hpp"
#include "src/utils/PreparedAnswer.hpp"

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReadData : public std::enable_shared_from_this<ReadData> {
 public:
  static constexpr double turnCheckMs = 1000;
  static constexpr double probeDelayMs = 5000;
  static constexpr const char* probeText = "{\"test\":1}";

  // What a request needs of the app that sends it.
  struct Link {
    std::vector<std::shared_ptr<ReadData>>* queue;  // requests wait here; the first goes out
    std::string serviceUrl;
    // Called on the event thread as an answer arrives: what the parsing worker then
    // prepares of the parsed answer (it may capture what the event thread knows now).
    std::function<std::function<PreparedAnswer(boost::json::value&)>()> preparer;
    std::function<void()> serviceBack;              // a probe was answered: the catalogue loads anew
    std::function<void()> answerTooLarge;           // an answer passed its limit
  };

  static std::shared_ptr<ReadData> create(Link link);

  // Exactly once per answer that arrives (the request's own or a probe's), with the
  // parsed value and what was prepared of it, which the listener may take; an answer
  // that is not JSON arrives as an empty record. Bodies are parsed and prepared off the
  // event thread, so this comes at a later turn than the answer; the records of a
  // "reqProductsUpdate" have moved into the prepared product map by then.
  lumo::Signal<boost::json::value&, PreparedAnswer&> completed;
  // The request ended without a usable answer (I/O error, time limit, network error,
  // or an answer that is not JSON); at most once per request.
  lumo::Signal<> lost;

  // An answer body's JSON value with the line breaks taken out of its texts, read after
  // a leading UTF-8 byte-order mark; nothing when the body is not JSON.
  static std::optional<boost::json::value> parseAnswer(std::string_view body);

  // Queues the request text and sends it when its turn comes. A request whose answer
  // may hold the whole catalogue asks the transport for the larger answer limit.
  void read(std::string text, bool largeAnswer = false);

  const std::string& requestText() const { return text_; }
  bool probing() const { return probing_; }

 private:
  explicit ReadData(Link link) : link_(std::move(link)) {}

  void waitForTurn();
  void onTurnCheck();
  void send(const std::string& body, bool largeAnswer);
  void onResult(lumo::net::HttpResult&& result);
  void onAnswer(std::string body);
  void onParsed(std::optional<boost::json::value>& answer, PreparedAnswer& prepared);
  void onIoError();
  void onNetworkError();
  void leaveQueue();
  void reportLost();

  Link link_;
  std::string text_;
  bool largeAnswer_ = false;
  bool probing_ = false;
  bool lostReported_ = false;
};
