#pragma once
// A build that cannot go on: a programming error in a layout document or its owner.
#include <stdexcept>

namespace lumo {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lumo
