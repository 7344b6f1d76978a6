#pragma once
// What the programs' main() functions share: the command line read for the program, the
// runtime and the host made, the app launched on it and run, and the app shut down in
// order once the host's loop ends.
#include "platform/host/HostOptions.hpp"
#include "platform/host/SdlHost.hpp"

#include <filesystem>
#include <functional>
#include <memory>

namespace lumo::app {

using HostFactory = std::function<std::unique_ptr<host::SdlHost>(const host::HostOptions&, Runtime&)>;

// Gives the process exit code: 0, 1 for a failure (a failed script step among them),
// 2 for a bad command line.
int runApp(int argc, char** argv, host::HostProgram program, const std::filesystem::path& defaultInstallDir,
           const HostFactory& makeHost);

}  // namespace lumo::app
