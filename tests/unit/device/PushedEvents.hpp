#pragma once
// SDL events as a device's system sends them, pushed into SDL's queue for a host to
// handle. Positions are a phone's stage units on a screen of the given pixels, which the
// events carry normalised to the window, as SDL's fingers do.
#include <SDL.h>

#include <cstdint>

class PushedEvents {
 public:
  PushedEvents(double screenWidth, double screenHeight, double pixelsPerUnit)
      : width_(screenWidth), height_(screenHeight), perUnit_(pixelsPerUnit) {}

  void finger(std::uint32_t type, std::int64_t fingerId, double x, double y) const {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = float(x * perUnit_ / width_);
    event.tfinger.y = float(y * perUnit_ / height_);
    push(event);
  }

  // A mouse button; `which` is SDL_TOUCH_MOUSEID for one that SDL made up from a touch.
  void mouseButton(std::uint32_t type, std::uint32_t which, double x, double y) const {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = int(x * perUnit_);
    event.button.y = int(y * perUnit_);
    push(event);
  }

  static void key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    push(event);
  }

  // A lifecycle report (SDL_APP_...).
  static void report(std::uint32_t type) {
    SDL_Event event{};
    event.type = type;
    push(event);
  }

  static void windowResized(int width, int height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = width;
    event.window.data2 = height;
    push(event);
  }

 private:
  static void push(SDL_Event& event) { SDL_PushEvent(&event); }

  double width_;
  double height_;
  double perUnit_;
};
