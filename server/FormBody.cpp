/*
 * Gathers the body piece by piece and, when it is form-encoded, adds its fields to those of the
 * query.
 */
#include "server/FormBody.hpp"

#include <string>

namespace lumo::shop {

std::optional<httplib::Params> FormBody::read(const httplib::Request& request, const httplib::ContentReader& reader,
                                              std::size_t limit) {
  std::string body;
  const bool whole = reader([&body, limit](const char* data, std::size_t length) {
    // The body never grows past `limit`, so this subtraction cannot wrap, whereas adding the
    // lengths could.
    if (length > limit - body.size()) return false;
    body.append(data, length);
    return true;
  });
  if (!whole) return std::nullopt;
  httplib::Params fields = request.params;
  if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
    httplib::detail::parse_query_text(body, fields);
  }
  return fields;
}

}  // namespace lumo::shop
