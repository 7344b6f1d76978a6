/*
 * Keeps the serialized catalogue members and rebuilds them all together once the stamps differ
 * from those of the last build. current() compares the stamps and calls build(), which asks for
 * each member in turn and passes the joined texts to kept() for compression. changedSince() weighs
 * a client's stamps against the live ones and leaves the kept parts alone.
 */
#include "server/CatalogueCache.hpp"

#include "server/CatalogueAnswers.hpp"

#include <boost/json.hpp>

#include <utility>

namespace lumo::shop {

namespace {

// Appends "name":value; the value is released as soon as it is written.
void appendMember(std::string& text, const char* name, boost::json::value value) {
  if (!text.empty()) text.push_back(',');
  text.append(boost::json::serialize(boost::json::value(name))).push_back(':');
  text.append(boost::json::serialize(value));
}

CatalogueCache::Text kept(std::string text) {
  auto made = std::make_shared<CatalogueCache::KeptText>();
  // Compressed before the move below, which takes the text away.
  made->deflated = AnswerCompression::deflatePiece(text + ',', false);
  made->text = std::move(text);
  return made;
}

}  // namespace

CatalogueCache::CatalogueCache(CatalogueAnswers& answers) : answers_(answers) {}

const CatalogueCache::Parts& CatalogueCache::current() {
  // The line break keeps the two stamps apart, so that "1" with "23" never looks like "12" with
  // "3".
  const std::string stamps = answers_.changeMarks() + '\n' + answers_.lastCategoryModification();
  // A null part means nothing was built yet. The stamps are noted after build(), so one that
  // throws is tried again on the next call.
  if (!parts_.always || stamps != builtFor_) {
    build();
    builtFor_ = stamps;
  }
  return parts_;
}

bool CatalogueCache::changedSince(const std::string& since, const std::string& categoryStamp) {
  if (since.empty() || categoryStamp.empty() || categoryStamp != answers_.lastCategoryModification()) return true;
  // An equal stamp counts as changed, since the change may have come later within the same tick.
  return answers_.newestChange() >= since;
}

// Each part replaces its old text whole: a reply still sending the old one keeps it.
void CatalogueCache::build() {
  std::string always;
  appendMember(always, "reqLastCatModification", boost::json::value(answers_.lastCategoryModification()));
  appendMember(always, "reqTranslation", answers_.translation());
  appendMember(always, "reqLangs", answers_.languages());
  std::string structure;
  appendMember(structure, "reqPAI", answers_.combinations());
  appendMember(structure, "reqCategoriesUpdate", answers_.categories());
  std::string records;
  appendMember(records, "reqImagesUpdate", answers_.images());
  appendMember(records, "reqProductOptionsUpdate", answers_.optionGroups());
  appendMember(records, "reqProductOptionValuesUpdate", answers_.optionValues());
  std::string products;
  appendMember(products, "reqProductsUpdate", answers_.products());
  parts_ = {kept(std::move(always)), kept(std::move(structure)), kept(std::move(records)), kept(std::move(products))};
}

}  // namespace lumo::shop
