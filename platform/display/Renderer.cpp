#include "platform/display/Renderer.hpp"

#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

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
  Texture::releaseAllGpu();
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
  drawStage(stage);
  SDL_RenderPresent(renderer_);
  ++renderedFrames_;
  stage.clearRedraw();
  return true;
}

SDL_Surface* Renderer::renderToSurface(Stage& stage) {
  drawStage(stage);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputWidth(), outputHeight(), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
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
  Texture::releaseAllGpu();
  stage.markDirty();
}

void Renderer::drawStage(Stage& stage) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Painter painter(renderer_);
  painter.begin({}, std::nullopt);
  painter.drawObject(stage);
  lastDrawCount_ = painter.drawCount();
}

void Renderer::drawStats(Stage&) {}

}  // namespace lumo
