#pragma once
// Which addresses the app may fetch from: https anywhere, plain http only to this
// machine (loopback) unless cleartext is allowed, since plain http would carry
// passwords in the clear.
#include <optional>
#include <string>
#include <string_view>

namespace lumo::net {

// Why url must not be requested, or nothing when it may be. Checked before any name
// lookup or connection.
std::optional<std::string> refusalOf(const std::string& url, bool allowCleartext);
// "localhost", 127.0.0.0/8 and ::1 (with or without brackets).
bool isLoopbackHost(std::string_view host);

}  // namespace lumo::net
