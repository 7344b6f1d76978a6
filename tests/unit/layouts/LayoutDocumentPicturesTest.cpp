#include "platform/controls/Label.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "src/layouts/ParsedLayouts.hpp"
#include "tests/unit/layouts/DocumentOwners.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <SDL.h>

#include <filesystem>

using namespace lumo;
using namespace document_owners;

namespace {

// Draws every document as its owner builds it, on a white 320-unit screen at 2 pixels
// per unit, with the app's pictures and fonts. Empty labels show their own names and
// text inputs prompt with theirs, so that every text has room to be seen.
class LayoutDocumentPicturesTest : public AppFixture {
 protected:
  LayoutDocumentPicturesTest() {
    auto real = std::make_shared<AssetManager>(2);
    real->enqueue(std::filesystem::path(LUMO_TEST_INSTALL_DIR) / "textures" / "2x");
    real->enqueue(std::filesystem::path(LUMO_TEST_INSTALL_DIR) / "fonts" / "2x");
    real->loadQueueNow();
    Game::assets = real;
    layouts_ = LayoutMachinery::setUp(Game::assets);
    stage_->setViewPort({0, 0, 640, 960});
  }

  static void showNames(Sprite& container) {
    for (const auto& child : container.children()) {
      if (auto* label = dynamic_cast<Label*>(child.get()); label && label->text().empty()) {
        label->setText(label->name());
      } else if (auto* input = dynamic_cast<TextInput*>(child.get())) {
        input->setPrompt(input->name());
      } else if (auto* inner = dynamic_cast<Sprite*>(child.get())) {
        showNames(*inner);
      }
    }
  }
};

TEST_F(LayoutDocumentPicturesTest, DrawsEveryDocument) {
  const std::filesystem::path folder = LUMO_DOCUMENT_PNG_DIR;
  std::filesystem::create_directories(folder);
  auto renderer = Renderer::createSoftware(640, 960);
  ASSERT_TRUE(renderer);
  for (const DocumentCase& document : kDocuments) {
    FieldsOwner owner = document.owner();
    auto root = std::dynamic_pointer_cast<Sprite>(
        layouts_.builder->create(*ParsedLayouts::get(document.name), document.trim, &owner));
    ASSERT_TRUE(root) << document.name;
    showNames(*root);
    stage_->removeChildren(true);
    stage_->addChild(std::make_shared<Quad>(320, 480, 0xFFFFFF));
    stage_->addChild(root);
    const std::filesystem::path png = folder / (std::string(document.name) + ".png");
    ASSERT_TRUE(renderer->saveScreenshot(*stage_, png)) << document.name;
    EXPECT_GT(std::filesystem::file_size(png), 0u) << document.name;
  }
}

}  // namespace
