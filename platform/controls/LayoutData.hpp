#pragma once
// Per-item hints that a layout reads from the items it arranges.
namespace lumo {

class LayoutData {
 public:
  virtual ~LayoutData() = default;
};

}  // namespace lumo
