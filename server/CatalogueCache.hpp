#pragma once
// The catalogue members of the first-load and product answers as serialized text, built
// once per catalogue change and kept, so that serving them costs a copy of bytes outside
// the service's lock instead of reading and serializing the catalogue for each request.
//
// A change is seen by the catalogue's stamps: the modification stamps of the stamped
// tables and the categories' modification stamp. The reference shop changes its
// catalogue only through those tables (and seeding, which stamps them all).
#include "server/AnswerCompression.hpp"

#include <memory>
#include <optional>
#include <string>

namespace lumo::shop {

class CatalogueAnswers;

class CatalogueCache {
 public:
  // Member texts ("name":value, joined by commas, no braces), and the same text with the
  // comma that follows it in an answer, compressed once for the answers that go gzipped.
  struct KeptText {
    std::string text;
    std::optional<AnswerCompression::Piece> deflated;
  };
  using Text = std::shared_ptr<const KeptText>;
  struct Parts {
    Text always;     // reqLastCatModification, reqTranslation, reqLangs
    Text structure;  // reqPAI, reqCategoriesUpdate
    Text records;    // reqImagesUpdate, reqProductOptionsUpdate, reqProductOptionValuesUpdate
    Text products;   // reqProductsUpdate
  };

  explicit CatalogueCache(CatalogueAnswers& answers);

  // The parts of the catalogue as it stands, built anew when its stamps moved since the
  // last call. The caller holds the service's lock.
  const Parts& current();
  // Whether anything of the catalogue changed since a client's "lastupdate" stamp
  // `since` and its stored categories' stamp (both as the shop sent them; an empty one
  // counts as changed).
  bool changedSince(const std::string& since, const std::string& categoryStamp);

 private:
  void build();

  CatalogueAnswers& answers_;
  std::string builtFor_;
  Parts parts_;
};

}  // namespace lumo::shop
