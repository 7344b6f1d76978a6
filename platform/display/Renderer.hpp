#pragma once
// Draws a Stage through an SDL_Renderer: a hardware one of a window, or a software
// one on a surface (tests, headless screenshots). A frame is drawn only when the
// stage asks for a redraw (or when forced), and rendered frames are counted. A window's
// renderer may have a logical size (SDL scales it to the window): the stage is drawn on
// that size, and screenshots are taken at it.
#include "platform/display/Painter.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Point;
struct SDL_Renderer;
struct SDL_Surface;

namespace lumo {

class Stage;
class TextField;
class Quad;

class Renderer {
 public:
  // Draws with an existing renderer (not owned; destroy this Renderer first, it
  // releases the textures uploaded to it).
  explicit Renderer(SDL_Renderer* renderer);
  // A software renderer drawing into its own surface of width x height pixels.
  static std::unique_ptr<Renderer> createSoftware(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  // The surface of a software renderer (nullptr otherwise).
  SDL_Surface* surface() const { return surface_; }
  // The output the stage is drawn on: the logical size when SDL has one, else the
  // renderer's pixels.
  int outputWidth() const;
  int outputHeight() const;

  // Draws and presents the stage when it needs a redraw (or `force`) and it is
  // started; gives whether a frame was drawn.
  bool renderFrame(Stage& stage, bool force = false);
  int renderedFrames() const { return renderedFrames_; }
  // Quads of the last frame handed to SDL, and the time SDL took to draw them.
  int lastDrawCount() const { return lastDrawCount_; }
  double lastRasterMs() const { return lastRasterMs_; }

  // What the statistics display shows (Stage::setShowStats): frames per second, the last
  // frame's draw count, the longest turn of the stage's loop in the last second and the
  // last frame's raster time.
  std::string statisticsText(const Stage& stage) const;

  // Benchmarks: while a trace is attached, each frame drawn first clears it and then
  // records in it the time spent inside SDL (clearing, drawing, uploads, present and
  // readback) and the quads drawn to the output. nullptr (the default) turns it off.
  void setTrace(Painter::Trace* trace) { trace_ = trace; }

  // The current frame as a new ARGB surface of the output's size (caller frees it).
  SDL_Surface* renderToSurface(Stage& stage);
  // Writes the current frame as PNG; false when it cannot.
  bool saveScreenshot(Stage& stage, const std::filesystem::path& pngFile);

  // After a lost rendering context (or to simulate one): drops every uploaded
  // texture; the next frame uploads them again.
  void handleContextLoss(Stage& stage);

 private:
  // The stats box, in stage units.
  static constexpr double kStatsWidth = 78;
  static constexpr double kStatsHeight = 50;

  SDL_Point outputSize() const;
  // Whether SDL puts the painter's pixels on the output one to one (no logical scaling
  // or letterbox of its own).
  bool drawsPixelsAsGiven() const;
  void drawStage(Stage& stage);
  void rasterize(Painter& painter);
  void drawStats(Painter& painter, const Stage& stage);
  void measureFrameRate();

  SDL_Renderer* renderer_;
  SDL_Surface* surface_ = nullptr;
  bool ownsRenderer_ = false;
  int renderedFrames_ = 0;
  int lastDrawCount_ = 0;
  double lastRasterMs_ = 0;
  Painter::Trace* trace_ = nullptr;
  std::uint64_t lastFrameCounter_ = 0;
  double fps_ = 0;
  std::shared_ptr<Quad> statsBackground_;
  std::shared_ptr<TextField> statsText_;
};

}  // namespace lumo
