#pragma once
// A list of listeners for one kind of event; connect gives a token for disconnect.
// Emitting takes a snapshot first, so a listener may disconnect itself or others.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lumo {

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token connect(Listener listener) {
    Token token = ++lastToken_;
    slots_.push_back({token, std::make_shared<Listener>(std::move(listener))});
    return token;
  }

  void disconnect(Token token) {
    std::erase_if(slots_, [token](const Slot& s) { return s.token == token; });
  }

  void clear() { slots_.clear(); }
  bool empty() const { return slots_.empty(); }

  void emit(Args... args) const {
    std::vector<Slot> snapshot = slots_;
    for (const Slot& slot : snapshot) {
      if (isConnected(slot.token)) (*slot.listener)(args...);
    }
  }

 private:
  struct Slot {
    Token token;
    std::shared_ptr<Listener> listener;
  };

  bool isConnected(Token token) const {
    for (const Slot& s : slots_)
      if (s.token == token) return true;
    return false;
  }

  std::vector<Slot> slots_;
  Token lastToken_ = 0;
};

}  // namespace lumo
