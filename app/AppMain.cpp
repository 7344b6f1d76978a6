#include "app/AppMain.hpp"

#include "app/AppWorkers.hpp"

#include "platform/display/PictureDecoder.hpp"
#include "platform/host/HostRuntime.hpp"
#include "platform/host/ShutdownWatch.hpp"
#include "src/Game.hpp"
#include "src/Lumo_Mobile.hpp"

#include <chrono>
#include <iostream>

namespace lumo::app {

namespace {

const char* programName(host::HostProgram program) {
  return program == host::HostProgram::Phone ? "lumo_phone" : "lumo_mobile";
}

// The launcher is the object that the host's runtime creates when the app starts.
int launchAndRun(const host::HostOptions& options, const std::filesystem::path& defaultInstallDir,
                 const HostFactory& makeHost) {
  if (!options.shopUrl.empty()) Game::shopUrl = options.shopUrl;
  host::HostRuntime services(options.storageDir.empty() ? host::HostRuntime::defaultStorageDir() : options.storageDir,
                             options.installDir.empty() ? defaultInstallDir : options.installDir);
  // Made after the event loop, so that the workers end before it; the store's writer
  // lands the last writes when they end.
  const AppWorkers workers;
  const std::unique_ptr<host::SdlHost> phone = makeHost(options, services.runtime());
  Lumo_Mobile launcher;
  // Idle for the app: launched (splash gone) and no request queued.
  const int status = phone->run([&launcher] { return launcher.stage().get(); },
                                [&launcher] { return launcher.launched() && Game::readfromnet.empty(); });
  // Decodes still running deliver to the loop, which must outlive them. The
  // controller's class-wide pictures and asset set go while the display engine's
  // own libraries (fonts, textures) still exist, not among the static destructors.
  PictureDecoder::shared().waitIdle();
  // The settings file is written in the background; the last write lands before exit.
  Game::flushSettings();
  Game::loadedTextures.clear();
  Game::assets.reset();
  return status;
}

}  // namespace

int runApp(int argc, char** argv, host::HostProgram program, const std::filesystem::path& defaultInstallDir,
           const HostFactory& makeHost) {
  const std::string name = programName(program);
  // SIGTERM and SIGINT end the app within a second: the loop quits at its next turn, or,
  // when a turn takes longer, the queued store writes land and the process exits. Made
  // before any other thread starts, so that every thread blocks the two signals.
  host::ShutdownWatch shutdown(std::chrono::milliseconds(500), host::SdlHost::requestQuit, Game::flushSettings);
  try {
    const host::HostOptions options =
        host::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), program);
    if (options.helpRequested) {
      std::cout << host::hostUsage(program);
      return 0;
    }
    return launchAndRun(options, defaultInstallDir, makeHost);
  } catch (const host::OptionError& error) {
    std::cerr << name << ": " << error.what() << "\n" << host::hostUsage(program);
    return 2;
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace lumo::app
