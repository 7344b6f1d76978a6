// lumo_mobile: the app in the desktop phone emulator. The emulator plays the phone's
// runtime; the launcher is the object that runtime creates when the app starts.
#include "platform/display/PictureDecoder.hpp"
#include "platform/emulator/Emulator.hpp"
#include "platform/emulator/EmulatorOptions.hpp"
#include "platform/emulator/ScriptError.hpp"
#include "platform/emulator/ShutdownWatch.hpp"
#include "src/Game.hpp"
#include "src/Lumo_Mobile.hpp"

#include <chrono>
#include <iostream>

int main(int argc, char** argv) {
  using namespace lumo::emulator;
  // SIGTERM and SIGINT end the app within a second: the loop quits at its next turn, or,
  // when a turn takes longer, the queued store writes land and the process exits.
  ShutdownWatch shutdown(std::chrono::milliseconds(500), Emulator::requestQuit, Game::flushSettings);
  try {
    const EmulatorOptions options = parseEmulatorOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.helpRequested) {
      std::cout << emulatorUsage();
      return 0;
    }
    if (!options.shopUrl.empty()) Game::shopUrl = options.shopUrl;
    Emulator emulator(options, LUMO_INSTALL_DIR);
    Lumo_Mobile launcher;
    // Idle for the app: launched (splash gone) and no request queued.
    const int status = emulator.run([&launcher] { return launcher.stage().get(); },
                                    [&launcher] { return launcher.launched() && Game::readfromnet.empty(); });
    // Decodes still running deliver to the loop, which must outlive them. The
    // controller's class-wide pictures and asset set go while the display engine's
    // own libraries (fonts, textures) still exist, not among the static destructors.
    lumo::PictureDecoder::shared().waitIdle();
    // The settings file is written in the background; the last write lands before exit.
    Game::flushSettings();
    Game::loadedTextures.clear();
    Game::assets.reset();
    return status;
  } catch (const OptionError& error) {
    std::cerr << "lumo_mobile: " << error.what() << "\n" << emulatorUsage();
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "lumo_mobile: " << error.what() << "\n";
    return 1;
  }
}
