/*
 * Runs tables of hosts and addresses through the loopback check and the address policy. A refusal
 * is an optional value, so the tests look only at whether there is one, not at its content.
 */
#include "platform/net/UrlPolicy.hpp"

#include <gtest/gtest.h>

using lumo::net::isLoopbackHost;
using lumo::net::refusalOf;

namespace {

#ifdef LUMO_ALLOW_CLEARTEXT_HTTP
// Plain http to another host is refused only if neither the build nor the caller allows it, so
// some expected results below depend on this flag.
constexpr bool kBuildAllowsCleartext = true;
#else
constexpr bool kBuildAllowsCleartext = false;
#endif

TEST(UrlPolicy, LoopbackHosts) {
  struct Case {
    const char* host;
    bool loopback;
  };
  // Any 127.x.x.x address counts, but a name that merely starts with "127." or "localhost." does
  // not.
  const Case cases[] = {
      {"localhost", true},   {"LocalHost", true},    {"127.0.0.1", true},       {"127.200.3.4", true},
      {"[::1]", true},       {"::1", true},          {"128.0.0.1", false},      {"10.0.0.1", false},
      {"::2", false},        {"127.example.com", false}, {"localhost.example.com", false}, {"", false},
      {"0.0.0.0", false},    {"[::ffff:8.8.8.8]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isLoopbackHost(c.host), c.loopback) << c.host;
}

TEST(UrlPolicy, RefusesCleartextToOtherHostsAndOtherSchemes) {
  struct Case {
    const char* url;
    bool allowCleartext;
    bool refused;
  };
  // In the address with "user@" the host is 127.0.0.1.example.com, which is not loopback. Allowing
  // cleartext does not admit other schemes or malformed addresses.
  const Case cases[] = {
      {"https://shop.example.com/appservice/App.php", false, false},
      {"HTTPS://shop.example.com/", false, false},
      {"http://127.0.0.1:8080/appservice/App.php", false, false},
      {"http://localhost/img/p/1/1.jpg", false, false},
      {"http://[::1]:9/", false, false},
      {"http://shop.example.com/appservice/App.php", false, !kBuildAllowsCleartext},
      {"http://user@127.0.0.1.example.com/", false, !kBuildAllowsCleartext},
      {"http://shop.example.com/appservice/App.php", true, false},
      {"ftp://127.0.0.1/", true, true},
      {"file:///etc/passwd", true, true},
      {"not an address", true, true},
      {"", true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refusalOf(c.url, c.allowCleartext).has_value(), c.refused) << c.url;
}

}  // namespace
