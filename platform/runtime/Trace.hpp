#pragma once
// The developer trace of the platform layers: one line on stderr, as the app writes its own.
#include <string_view>

namespace lumo {

void trace(std::string_view line);

}  // namespace lumo
