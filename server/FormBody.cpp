/*
 * Collects fields from the query first, then from a URL-encoded body, into one multimap.
 */
#include "server/FormBody.hpp"

namespace lumo::shop {

httplib::Params FormBody::read(std::string_view target, std::string_view contentType, const std::string& body) {
  httplib::Params fields;
  const auto query = target.find('?');
  if (query != std::string_view::npos) httplib::detail::parse_query_text(std::string(target.substr(query + 1)), fields);
  // Matching the prefix accepts a type followed by parameters such as a charset.
  if (contentType.starts_with("application/x-www-form-urlencoded")) httplib::detail::parse_query_text(body, fields);
  return fields;
}

}  // namespace lumo::shop
