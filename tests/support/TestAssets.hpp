#pragma once
// An asset set holding every texture the app looks up by name, as solid colours of the
// real pictures' point sizes at scale 2, so screens build and lay out without the
// install folder.
#include "platform/display/AssetManager.hpp"

#include <memory>

namespace lumo::testsupport {

std::shared_ptr<lumo::AssetManager> namedTextures();

}  // namespace lumo::testsupport
