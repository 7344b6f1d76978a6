/*
 * Writes a start's figures as four numbers separated by spaces and reads them back, so both
 * methods must keep the same order.
 */
#include "bench/StartFigures.hpp"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace lumo::bench {

std::string StartFigures::line() const {
  std::ostringstream out;
  // Seventeen significant digits bring a finite double back exactly.
  out << std::setprecision(17) << firstFrameMs << ' ' << idleMs << ' ' << longestTurnMs << ' ' << peakRssBytes;
  return out.str();
}

StartFigures StartFigures::fromLine(const std::string& text) {
  StartFigures figures;
  std::istringstream in(text);
  if (!(in >> figures.firstFrameMs >> figures.idleMs >> figures.longestTurnMs >> figures.peakRssBytes))
    throw std::runtime_error("a start gave no figures");
  return figures;
}

}  // namespace lumo::bench
