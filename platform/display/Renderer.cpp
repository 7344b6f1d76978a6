/*
 * Turns a stage into an SDL frame that is either presented or read back as a picture for a
 * screenshot. Both ways run through drawStage, where a Painter collects the stage, its native
 * overlay and the optional statistics box in that order, and rasterize then has the collected
 * quads drawn. The time and draw count noted there, with the smoothed frame rate, are what a later
 * statistics box shows.
 */
#include "platform/display/Renderer.hpp"

#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>

namespace lumo {

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {}

std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // The constructor leaves the new object without ownership, so the surface and the flag are set
  // right after it; from then on the destructor frees both.
  auto renderer = std::make_unique<Renderer>(sdl);
  renderer->surface_ = surface;
  renderer->ownsRenderer_ = true;
  return renderer;
}

// The order matters: textures go while their SDL renderer still exists, and the surface goes last
// because a software renderer draws into it.
Renderer::~Renderer() {
  Texture::releaseAllGpu(renderer_);
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// A logical size of SDL's own (a window) is the output the stage is drawn on.
SDL_Point Renderer::outputSize() const {
  // SDL reports 0 by 0 when no logical size is set, which selects the renderer's own pixel size.
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

int Renderer::outputWidth() const { return outputSize().x; }

int Renderer::outputHeight() const { return outputSize().y; }

bool Renderer::drawsPixelsAsGiven() const {
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &viewport);
  return scaleX == 1 && scaleY == 1 && viewport.x == 0 && viewport.y == 0;
}

bool Renderer::renderFrame(Stage& stage, bool force) {
  // Forcing skips only the redraw check: a stage that is not started is never drawn. Calls that
  // end here leave the frame rate untouched, so it measures the gaps between drawn frames.
  if (!stage.isStarted() || (!force && !stage.requiresRedraw())) return false;
  measureFrameRate();
  drawStage(stage);
  {
    Painter::Trace::Span inSdl(trace_);
    SDL_RenderPresent(renderer_);
  }
  ++renderedFrames_;
  stage.clearRedraw();
  return true;
}

// Neither presents, counts a frame nor clears the redraw request, but drawStage still clears an
// attached trace and replaces the last draw count and raster time.
SDL_Surface* Renderer::renderToSurface(Stage& stage) {
  const SDL_Point size = outputSize();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return nullptr;
  // The shot is drawn into a texture of the output's size where SDL scales the output
  // to its own pixels, and for any window: a window's own pixels cannot be read back
  // reliably (not where the window is covered, or not shown yet).
  SDL_Texture* frame = nullptr;
  if (surface_ == nullptr || !drawsPixelsAsGiven()) {
    frame = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!frame || SDL_SetRenderTarget(renderer_, frame) != 0) {
      if (frame) SDL_DestroyTexture(frame);
      SDL_FreeSurface(shot);
      return nullptr;
    }
  }
  drawStage(stage);
  Painter::Trace::Span inSdl(trace_);
  // Reads from the current target, so the offscreen texture must stay set until the pixels are
  // copied.
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
  if (frame) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(frame);
  }
  return shot;
}

bool Renderer::saveScreenshot(Stage& stage, const std::filesystem::path& pngFile) {
  SDL_Surface* shot = renderToSurface(stage);
  if (!shot) return false;
  bool saved = IMG_SavePNG(shot, pngFile.string().c_str()) == 0;
  SDL_FreeSurface(shot);
  return saved;
}

void Renderer::handleContextLoss(Stage& stage) {
  Texture::releaseAllGpu(renderer_);
  stage.markDirty();
}

void Renderer::drawStage(Stage& stage) {
  if (trace_) trace_->clear();
  const Rectangle& vp = stage.viewPort();
  const SDL_Point size = outputSize();
  const Rectangle output{0, 0, static_cast<double>(size.x), static_cast<double>(size.y)};
  // Only what the stage leaves uncovered (a letterbox) is cleared to black; the stage's
  // own background is a fill like any other, hidden where the app covers it.
  if (!drawsPixelsAsGiven() || vp.intersection(output) != output) {
    // For example, a viewport of 800 by 450 at y 75 on an 800 by 600 output leaves bars above and
    // below, so the intersection differs from the output and the clear runs.
    Painter::Trace::Span inSdl(trace_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  Painter painter(renderer_, trace_);
  painter.setCullsHiddenQuads(drawsPixelsAsGiven());
  Matrix toViewport = Matrix::translation(vp.x, vp.y) *
                      Matrix::scaling(vp.width / stage.stageWidth(), vp.height / stage.stageHeight());
  painter.begin(toViewport, vp.intersection(output));
  painter.fillRect({0, 0, stage.stageWidth(), stage.stageHeight()}, stage.backgroundColor());
  painter.drawObject(stage);

  // One scale taken from the width serves both axes, whereas the stage is scaled separately in
  // each.
  double overlayScale = vp.width / stage.nativeOverlayWidth();
  painter.setBase(Matrix::translation(vp.x, vp.y) * Matrix::scaling(overlayScale, overlayScale));
  painter.drawObject(*stage.nativeOverlay());

  if (stage.showStats()) {
    painter.setBase(toViewport);
    drawStats(painter, stage);
  }
  rasterize(painter);
}

// The raster: the frame's quads drawn and flushed through SDL (the present not counted).
void Renderer::rasterize(Painter& painter) {
  const auto start = std::chrono::steady_clock::now();
  painter.finish();
  {
    Painter::Trace::Span inSdl(trace_);
    // SDL may batch draw calls, so without the flush their cost could fall outside the measured
    // time.
    SDL_RenderFlush(renderer_);
  }
  lastRasterMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  lastDrawCount_ = painter.drawCount();
}

void Renderer::measureFrameRate() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameCounter_ != 0) {
    double seconds = static_cast<double>(now - lastFrameCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    // The first measured gap sets the rate; later ones count for a tenth. At 60 fps, a gap of 0.05
    // s gives 54 + 2 = 56. A zero gap is skipped to avoid dividing by it.
    if (seconds > 0) fps_ = fps_ == 0 ? 1 / seconds : fps_ * 0.9 + 0.1 / seconds;
  }
  lastFrameCounter_ = now;
}

void Renderer::drawStats(Painter& painter, const Stage& stage) {
  if (!statsText_) {
    statsBackground_ = std::make_shared<Quad>(kStatsWidth, kStatsHeight, 0x000000);
    statsBackground_->setAlpha(0.75);
    statsText_ = std::make_shared<TextField>(kStatsWidth - 4, kStatsHeight, "", "", 9, 0xFFFFFF);
    statsText_->setHAlign(HAlign::Left);
    statsText_->setPosition(3, 0);
  }
  // Runs before rasterize, so the draw count and raster time shown belong to the previous drawing.
  statsText_->setText(statisticsText(stage));
  painter.drawObject(*statsBackground_);
  painter.drawObject(*statsText_);
}

std::string Renderer::statisticsText(const Stage& stage) const {
  const EventLoop* loop = stage.loop();
  char text[128];
  std::snprintf(text, sizeof text, "FPS: %.1f\nDRW: %d\nTURN: %.1f ms\nRAST: %.1f ms", fps_, lastDrawCount_,
                loop ? loop->longestRecentTurnMs() : 0.0, lastRasterMs_);
  return text;
}

}  // namespace lumo
