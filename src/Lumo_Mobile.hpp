#pragma once
// The launcher: the object the runtime creates when the app starts. It makes sure the
// settings file exists, fixes the logical stage and the asset scale, creates the
// display engine with Game as its root and the screens above it (ScreenStack), shows
// the splash (picture and wheel) in the native overlay, loads the asset folders of
// the scale, hands them to Game::aa_start and takes the splash away once the first
// content screen is up. On a phone it
// restarts the display on activation and stops it on deactivation.
#include "platform/display/Rectangle.hpp"
#include "platform/runtime/Signal.hpp"
#include "platform/runtime/Timer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lumo {
class AssetManager;
class DisplayObject;
class Stage;
}  // namespace lumo

class Game;
class ProgressBar;

class Lumo_Mobile {
 public:
  static constexpr int StageWidth = 320;
  static constexpr double kPrefCheckMs = 100;
  static constexpr double kFirstSplashCheckMs = 300;
  static constexpr double kSplashRecheckMs = 500;
  static constexpr double kWheelHeightRatio = 0.65;

  // Runs the settings-file bootstrap at once (the runtime must be current).
  Lumo_Mobile();
  ~Lumo_Mobile();
  Lumo_Mobile(const Lumo_Mobile&) = delete;
  Lumo_Mobile& operator=(const Lumo_Mobile&) = delete;

  // ---- the launch arithmetic ----
  // 384 on tablets exactly 768 or 1536 pixels wide, 320 on every other screen.
  static int logicalStageWidth(int screenWidth);
  // width x screenHeight / screenWidth, truncated.
  static int logicalStageHeight(int stageWidth, int screenWidth, int screenHeight);
  // 3 above 1500 pixels; 2 for every narrower screen (only 2x and 3x folders ship).
  static int scaleFactorFor(int screenWidth);
  // The 320 x stageHeight frame scaled by the larger of the two screen ratios and
  // centred on the screen, so that it covers it and any overflow is cut equally.
  static lumo::Rectangle viewportFor(int screenWidth, int screenHeight, int stageHeight);
  // The first preferred language cut at its first "-" ("hu-HU" gives "hu").
  static std::string deviceLanguage(const std::vector<std::string>& preferredLanguages);

  // ---- state ----
  int StageHeight = 480;  // 320 x screen height / screen width once the display is set up
  int scaleFactor = 2;
  bool iOS = false;
  unsigned screenWidth = 0;
  unsigned screenHeight = 0;
  bool started = false;  // this launcher has written the settings file

  // The display engine, once the display is set up (nullptr before).
  const std::shared_ptr<lumo::Stage>& stage() const { return stage_; }
  // The controller the display engine created as its root (nullptr before).
  std::shared_ptr<Game> game() const;
  // The splash picture and wheel (nullptr when not shown or removed).
  const std::shared_ptr<lumo::DisplayObject>& splashPicture() const { return splashPicture_; }
  const std::shared_ptr<ProgressBar>& progressBar() const { return progressBar_; }
  const std::shared_ptr<lumo::AssetManager>& assets() const { return assets_; }
  // The launch is over: the display is up, the controller has started and the splash
  // is gone (it goes only after the hand-over, once the first content shows).
  bool launched() const { return stage_ && !splashPicture_; }

 private:
  void removeLeftoverSettingsCopies();
  void checkpref();
  void setupDisplay();
  void createStage(const lumo::Rectangle& viewport);
  void followLifecycle();
  void initElements();
  std::shared_ptr<lumo::DisplayObject> splashPictureOrPlain() const;
  void loadAssets();
  void startGame();
  void removeElements();

  std::shared_ptr<lumo::Stage> stage_;
  std::shared_ptr<lumo::DisplayObject> splashPicture_;
  std::shared_ptr<ProgressBar> progressBar_;
  std::shared_ptr<lumo::AssetManager> assets_;
  lumo::Timer prefCheck_;
  lumo::Timer splashCheck_;
  lumo::Signal<>::Token activatedToken_ = 0;
  lumo::Signal<>::Token deactivatedToken_ = 0;
  lumo::Signal<>::Token settingsFlushToken_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
