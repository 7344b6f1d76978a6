#pragma once
// The one instance of a worker service (a class with a thread of its own) that the
// process's code reaches through T::shared(). Its owner makes an instance the shared
// one for as long as an Owner lives, so that it decides when the thread ends (the
// launcher ends the app's workers in a fixed order); a process without such an owner
// (a test program, a tool) gets an instance made on its first use, kept to the end.
// Role tells apart two services of the same class.
#include <atomic>

namespace lumo {

template <typename T, typename Role = T>
class SharedInstance {
 public:
  static T& get() {
    T* owned = owned_.load(std::memory_order_acquire);
    return owned != nullptr ? *owned : madeOnFirstUse();
  }

  // Makes instance the shared one until the Owner ends (which must be before the
  // instance itself ends).
  class Owner {
   public:
    explicit Owner(T& instance) { owned_.store(&instance, std::memory_order_release); }
    ~Owner() { owned_.store(nullptr, std::memory_order_release); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
  };

 private:
  static T& madeOnFirstUse() {
    static T instance;
    return instance;
  }
  static inline std::atomic<T*> owned_{nullptr};
};

}  // namespace lumo
