#include "platform/display/Renderer.hpp"

#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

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
  auto renderer = std::make_unique<Renderer>(sdl);
  renderer->surface_ = surface;
  renderer->ownsRenderer_ = true;
  return renderer;
}

Renderer::~Renderer() {
  Texture::releaseAllGpu(renderer_);
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

int Renderer::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Renderer::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

bool Renderer::renderFrame(Stage& stage, bool force) {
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

SDL_Surface* Renderer::renderToSurface(Stage& stage) {
  drawStage(stage);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputWidth(), outputHeight(), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  Painter::Trace::Span inSdl(trace_);
  if (shot) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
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
  {
    Painter::Trace::Span inSdl(trace_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  const Rectangle& vp = stage.viewPort();
  Rectangle output{0, 0, static_cast<double>(outputWidth()), static_cast<double>(outputHeight())};
  Rectangle clip = vp.intersection(output);
  Painter painter(renderer_, trace_);
  Matrix toViewport = Matrix::translation(vp.x, vp.y) *
                      Matrix::scaling(vp.width / stage.stageWidth(), vp.height / stage.stageHeight());
  painter.begin(toViewport, clip);
  painter.fillRect({0, 0, stage.stageWidth(), stage.stageHeight()}, stage.backgroundColor());
  painter.drawObject(stage);

  double overlayScale = vp.width / stage.nativeOverlayWidth();
  painter.setBase(Matrix::translation(vp.x, vp.y) * Matrix::scaling(overlayScale, overlayScale));
  painter.drawObject(*stage.nativeOverlay());
  lastDrawCount_ = painter.drawCount();

  if (stage.showStats()) {
    painter.setBase(toViewport);
    drawStats(painter);
  }
}

void Renderer::measureFrameRate() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameCounter_ != 0) {
    double seconds = static_cast<double>(now - lastFrameCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (seconds > 0) fps_ = fps_ == 0 ? 1 / seconds : fps_ * 0.9 + 0.1 / seconds;
  }
  lastFrameCounter_ = now;
}

void Renderer::drawStats(Painter& painter) {
  if (!statsText_) {
    statsBackground_ = std::make_shared<Quad>(54, 26, 0x000000);
    statsBackground_->setAlpha(0.75);
    statsText_ = std::make_shared<TextField>(50, 26, "", "", 9, 0xFFFFFF);
    statsText_->setHAlign(HAlign::Left);
    statsText_->setPosition(3, 0);
  }
  char text[64];
  std::snprintf(text, sizeof text, "FPS: %.1f\nDRW: %d", fps_, lastDrawCount_);
  statsText_->setText(text);
  painter.drawObject(*statsBackground_);
  painter.drawObject(*statsText_);
}

}  // namespace lumo
