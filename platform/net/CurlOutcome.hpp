#pragma once
// How a finished curl transfer maps to the app's three outcomes.
#include "platform/net/HttpResult.hpp"

#include <curl/curl.h>

#include <string>
#include <string_view>

namespace lumo::net {

// code: the transfer's curl result; httpStatus: the final status (0 when none);
// errorText: curl's error buffer (may be empty).
HttpResult curlOutcome(CURLcode code, long httpStatus, std::string body, std::string_view errorText);

}  // namespace lumo::net
