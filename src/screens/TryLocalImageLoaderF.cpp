#include "src/screens/TryLocalImageLoaderF.hpp"

#include "src/utils/PictureAddress.hpp"

TryLocalImageLoaderF::TryLocalImageLoaderF() { setPixelSnapping(true); }

void TryLocalImageLoaderF::prestaProdPic(const std::string& id) {
  load(PictureAddress::ofShop().prestaProdPic(id));
}

void TryLocalImageLoaderF::prestaProdPicMicro(const std::string& id) {
  load(PictureAddress::ofShop().prestaProdPicMicro(id));
}

void TryLocalImageLoaderF::prestaOLDProdPicBig(const std::string& id) {
  load(PictureAddress::ofShop().prestaOLDProdPicBig(id));
}

void TryLocalImageLoaderF::prestaOLDCatPicBig(const std::string& id) {
  load(PictureAddress::ofShop().prestaOLDCatPicBig(id));
}

void TryLocalImageLoaderF::disposeTexture() {
  releaseTexture();
  removeEventListeners();
  dispose();
}

void TryLocalImageLoaderF::load(std::string address) {
  setSource(std::move(address));
  validate();
}
