#pragma once
#include <string>

namespace lumo::net {

// How one request ended. Every request ends in exactly one of these.
enum class Outcome {
  Answer,        // the server answered: body holds the bytes (UTF-8 text for posts)
  IoError,       // not reachable, no answer, an error status or the time limit
  NetworkError,  // the request could not be made at all (bad address, refused scheme, ...)
};

struct HttpResult {
  Outcome outcome = Outcome::Answer;
  std::string body;
  int httpStatus = 0;   // 0 when no status line arrived
  std::string detail;   // a short reason for the developer trace
  bool tooLarge = false;  // an IoError because the body passed its limit
};

}  // namespace lumo::net
