#include "src/Lumo_Mobile.hpp"

#include "platform/display/AssetManager.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/ScreenStack.hpp"
#include "src/utils/ProgressBar.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kSettingsFileName = "prefs.conf";
constexpr const char* kFirstSettings = R"({"valid":true})";

std::string scaleFolder(const char* kind, int scale) { return std::string(kind) + "/" + std::to_string(scale) + "x"; }

}  // namespace

Lumo_Mobile::Lumo_Mobile()
    : prefCheck_(lumo::Runtime::current().loop(), kPrefCheckMs, [this] { checkpref(); }),
      splashCheck_(lumo::Runtime::current().loop(), kFirstSplashCheckMs, [this] { removeElements(); }) {
  removeLeftoverSettingsCopies();
  checkpref();
}

// Temporary copies of the settings file that writers killed mid-write left behind; they
// may hold the customer's key. One that a writer still holds is left to it.
void Lumo_Mobile::removeLeftoverSettingsCopies() {
  const auto file = lumo::Runtime::current().storageDir() / kSettingsFileName;
  if (const int removed = lumo::fileio::removeLeftoverTemporaries(file); removed > 0)
    Game::trace("launcher: removed " + std::to_string(removed) + " leftover temporary settings file(s)");
}

Lumo_Mobile::~Lumo_Mobile() {
  *alive_ = false;
  if (lumo::Runtime::hasCurrent()) {
    lumo::Runtime::current().activated.disconnect(activatedToken_);
    lumo::Runtime::current().deactivated.disconnect(deactivatedToken_);
    lumo::Runtime::current().deactivated.disconnect(settingsFlushToken_);
  }
  if (stage_) stage_->detach();
}

int Lumo_Mobile::logicalStageWidth(int screenWidth) { return screenWidth == 768 || screenWidth == 1536 ? 384 : 320; }

int Lumo_Mobile::logicalStageHeight(int stageWidth, int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return 0;
  return static_cast<int>(static_cast<long long>(stageWidth) * screenHeight / screenWidth);
}

int Lumo_Mobile::scaleFactorFor(int screenWidth) { return screenWidth > 1500 ? 3 : 2; }

lumo::Rectangle Lumo_Mobile::viewportFor(int screenWidth, int screenHeight, int stageHeight) {
  const double scale = std::max(double(screenWidth) / StageWidth, double(screenHeight) / stageHeight);
  const double width = StageWidth * scale, height = stageHeight * scale;
  return lumo::Rectangle{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

std::string Lumo_Mobile::deviceLanguage(const std::vector<std::string>& preferredLanguages) {
  if (preferredLanguages.empty()) return "";
  const std::string& first = preferredLanguages.front();
  return first.substr(0, first.find('-'));
}

std::shared_ptr<Game> Lumo_Mobile::game() const {
  return stage_ ? std::dynamic_pointer_cast<Game>(stage_->root()) : nullptr;
}

// The settings file is created once; the display is set up on the first check that
// finds it, which is the 100 ms re-check on a first start.
void Lumo_Mobile::checkpref() {
  const auto file = lumo::Runtime::current().storageDir() / kSettingsFileName;
  std::error_code unreadable;
  if (std::filesystem::exists(file, unreadable)) {
    // The settings are read and parsed on a worker while the display is set up and the
    // assets load.
    Game::prereadSettings();
    setupDisplay();
    return;
  }
  if (!started) {
    started = true;
    if (!lumo::fileio::writeFileAtomic(file, kFirstSettings))
      Game::trace("launcher: cannot create " + file.string() + "; checking again");
  }
  prefCheck_.start();
}

void Lumo_Mobile::setupDisplay() {
  const lumo::DeviceFacts& device = lumo::Runtime::current().device();
  iOS = device.platformName == "IOS";
  // No full-screen extension on this runtime: the stage's full-screen size is the screen.
  screenWidth = static_cast<unsigned>(std::max(device.screenWidth, 1));
  screenHeight = static_cast<unsigned>(std::max(device.screenHeight, 1));
  StageHeight = logicalStageHeight(StageWidth, int(screenWidth), int(screenHeight));
  const lumo::Rectangle viewport = viewportFor(int(screenWidth), int(screenHeight), StageHeight);
  scaleFactor = scaleFactorFor(int(screenWidth));
  createStage(viewport);
  // The splash is up before any asset is loaded; loading starts once the root exists.
  initElements();
  stage_->addEventListener(lumo::Event::ROOT_CREATED, [this](lumo::Event&) { loadAssets(); });
  ScreenStack::createRoot(*stage_);
  stage_->attachTo(lumo::Runtime::current().loop());
  stage_->start();
  followLifecycle();
}

void Lumo_Mobile::createStage(const lumo::Rectangle& viewport) {
  const int width = logicalStageWidth(int(screenWidth));
  stage_ = std::make_shared<lumo::Stage>(width, logicalStageHeight(width, int(screenWidth), int(screenHeight)));
  stage_->setViewPort(viewport);
  stage_->setNativeOverlayFrame(StageWidth, StageHeight);
}

void Lumo_Mobile::followLifecycle() {
  // An app in the background may be ended without notice: its settings must be on disk.
  settingsFlushToken_ = lumo::Runtime::current().deactivated.connect([] { Game::flushSettings(); });
  if (lumo::Runtime::current().device().desktop) return;
  activatedToken_ = lumo::Runtime::current().activated.connect([this] {
    stage_->start();
    Game::refresh();
  });
  deactivatedToken_ = lumo::Runtime::current().deactivated.connect([this] { stage_->stop(); });
}

void Lumo_Mobile::initElements() {
  splashPicture_ = splashPictureOrPlain();
  splashPicture_->setY(-(splashPicture_->height() - StageHeight) / 2);
  stage_->nativeOverlay()->addChild(splashPicture_);

  progressBar_ = std::make_shared<ProgressBar>();
  progressBar_->setPosition((StageWidth - progressBar_->width()) / 2, StageHeight * kWheelHeightRatio);
  stage_->nativeOverlay()->addChild(progressBar_);
}

// The splash picture drawn at 1 / scale of its pixel size; a white frame instead when
// the picture of the scale is missing or cannot be decoded, so the launch goes on.
std::shared_ptr<lumo::DisplayObject> Lumo_Mobile::splashPictureOrPlain() const {
  const auto file = lumo::Runtime::current().installDir() / scaleFolder("textures", scaleFactor) / "background.jpg";
  if (auto bytes = lumo::fileio::readFile(file)) {
    if (auto texture = lumo::Texture::fromBytes(std::move(*bytes), scaleFactor)) {
      auto picture = std::make_shared<lumo::Image>(texture);
      picture->setSmoothing(true);
      picture->setOwnsTexture(true);
      return picture;
    }
  }
  Game::trace("launcher: no splash picture at " + file.string() + "; showing a plain splash");
  return std::make_shared<lumo::Quad>(StageWidth, StageHeight, 0xFFFFFF);
}

void Lumo_Mobile::loadAssets() {
  const auto& install = lumo::Runtime::current().installDir();
  assets_ = std::make_shared<lumo::AssetManager>(scaleFactor, &lumo::Runtime::current().loop());
  assets_->enqueue(install / "audio");
  assets_->enqueue(install / scaleFolder("fonts", scaleFactor));
  assets_->enqueue(install / scaleFolder("textures", scaleFactor));
  std::weak_ptr<bool> alive = alive_;
  assets_->loadQueue([this, alive](double ratio) {
    if (alive.expired() || ratio < 1) return;
    lumo::Runtime::current().requestGarbageCollection();
    startGame();
  });
}

void Lumo_Mobile::startGame() {
  Game::devicelang = deviceLanguage(lumo::Runtime::current().device().preferredLanguages);
  Game::ios = iOS;
  if (auto controller = game()) controller->aa_start(assets_, scaleFactor);
  splashCheck_.setDelayMs(kFirstSplashCheckMs);
  splashCheck_.start();
}

void Lumo_Mobile::removeElements() {
  if (!Game::firstLoaded) {
    splashCheck_.setDelayMs(kSplashRecheckMs);
    splashCheck_.start();
    return;
  }
  stage_->nativeOverlay()->removeChildren(true);
  splashPicture_.reset();
  progressBar_.reset();
}
