// lumo_phone: the app on a device, full screen. Installed from a package, it finds its
// asset folders in the package's share folder; run from the build, in the build's.
#include "app/AppMain.hpp"
#include "platform/device/DeviceHost.hpp"

// On Android and iOS, SDL starts the program: main becomes the SDL_main it calls.
#include <SDL_main.h>

int main(int argc, char** argv) {
  return lumo::app::runApp(argc, argv, lumo::host::HostProgram::Phone,
                           lumo::device::DeviceHost::packagedInstallDir().value_or(LUMO_INSTALL_DIR),
                           [](const lumo::host::HostOptions& options, lumo::Runtime& runtime) {
                             return std::make_unique<lumo::device::DeviceHost>(options, runtime);
                           });
}
