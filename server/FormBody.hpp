#pragma once
// The form fields of a POST request, read through the HTTP library's content reader with
// one size limit however the body is sent (with a length or in chunks), and the fields
// of its query.
#include <httplib.h>

#include <cstddef>
#include <optional>

namespace lumo::shop {

class FormBody {
 public:
  // None when the body is longer than `limit` bytes or cannot be read whole.
  static std::optional<httplib::Params> read(const httplib::Request& request, const httplib::ContentReader& reader,
                                             std::size_t limit);
};

}  // namespace lumo::shop
