#pragma once
// The form fields of a POST request: those of its query and, for a URL-encoded body,
// those of the body (the HTTP server has already bounded its size).
#include <httplib.h>

#include <string>
#include <string_view>

namespace lumo::shop {

class FormBody {
 public:
  static httplib::Params read(std::string_view target, std::string_view contentType, const std::string& body);
};

}  // namespace lumo::shop
