#pragma once
// A script line that cannot be parsed or whose step failed. The message reads
// "FILE:LINE: LINE-TEXT: reason", so the user finds the line at once.
#include <stdexcept>
#include <string>

namespace lumo::host {

class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& fileName, int line, const std::string& source, const std::string& reason);
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace lumo::host
