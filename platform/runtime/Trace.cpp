/*
 * Writes each trace line to stderr behind a fixed "[lumo] " tag.
 */
#include "platform/runtime/Trace.hpp"

#include <iostream>

namespace lumo {

void trace(std::string_view line) { std::cerr << "[lumo] " << line << '\n'; }

}  // namespace lumo
