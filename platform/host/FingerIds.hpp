#pragma once
// Gives SDL's touch fingers (64-bit ids that a device may reuse or spread widely) the
// small touch ids of the display engine, for as long as each finger is down. The ids
// start above the mouse's fingers (0 and 1), so a mouse and a touch screen together
// never share one.
#include <cstdint>
#include <map>
#include <optional>

namespace lumo::host {

class FingerIds {
 public:
  static constexpr int kFirstId = 10;

  // A finger came down: its id (the one it already has when its lift was lost).
  int down(std::int64_t sdlFinger);
  // The id of a finger that is down; nothing for one that is not.
  std::optional<int> of(std::int64_t sdlFinger) const;
  // A finger was lifted: its id, which becomes free; nothing for one that was not down.
  std::optional<int> up(std::int64_t sdlFinger);

 private:
  int freeId() const;

  std::map<std::int64_t, int> ids_;
};

}  // namespace lumo::host
