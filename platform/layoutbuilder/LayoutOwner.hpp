#pragma once
// A class that builds layout documents for itself and receives their bound elements.
#include "platform/layoutbuilder/LayoutFields.hpp"

namespace lumo {

class LayoutOwner {
 public:
  virtual ~LayoutOwner() = default;
  // Names every field that the owner's documents may bind.
  virtual void declareLayoutFields(LayoutFields& fields) = 0;
};

}  // namespace lumo
