#pragma once
// Arranges the items of a container inside a view port. The view port's explicit
// sides (if any) bound the room for alignment and percentages; the result is the
// natural size of the arranged content, padding included.
#include <cstdint>
#include <optional>
#include <vector>

namespace lumo {

class DisplayObject;

struct ViewPortBounds {
  std::optional<double> width;
  std::optional<double> height;
};

struct ContentSize {
  double width = 0;
  double height = 0;
};

class Layout {
 public:
  virtual ~Layout() = default;
  virtual ContentSize layout(const std::vector<DisplayObject*>& items, const ViewPortBounds& viewPort) = 0;
  // Grows whenever a property changes, so owners know to arrange their items again.
  std::uint64_t revision() const { return revision_; }

 protected:
  void changed() { ++revision_; }

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace lumo
