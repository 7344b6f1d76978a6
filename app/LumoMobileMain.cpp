// lumo_mobile: the app in the desktop phone emulator.
#include "app/AppMain.hpp"
#include "platform/emulator/Emulator.hpp"

int main(int argc, char** argv) {
  return lumo::app::runApp(argc, argv, lumo::host::HostProgram::Emulator, LUMO_INSTALL_DIR,
                           [](const lumo::host::HostOptions& options, lumo::Runtime& runtime) {
                             return std::make_unique<lumo::emulator::Emulator>(options, runtime);
                           });
}
