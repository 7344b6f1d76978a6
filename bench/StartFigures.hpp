#pragma once
// The figures of one measured start, as the start bench's child program prints them on
// one line and the bench reads them back.
#include <string>

namespace lumo::bench {

struct StartFigures {
  double firstFrameMs = 0;
  double idleMs = 0;
  double longestTurnMs = 0;
  double peakRssBytes = 0;

  std::string line() const;
  // std::runtime_error when text holds no such line.
  static StartFigures fromLine(const std::string& text);
};

}  // namespace lumo::bench
