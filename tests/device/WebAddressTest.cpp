/*
 * Feeds a table of web addresses to IsSafeWebAddress and compares the verdict and, for a refused
 * address, the reason given. Each AddressCase row becomes a test of its own: googletest hands it
 * to the one TEST_P body through GetParam and prints it with PrintTo. A new address needs only a
 * new row, with a fragment of the expected reason if it is to be refused.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/device/WebAddress.h"

namespace engine {
namespace {

struct AddressCase {
  // A std::string rather than a char pointer, since one row carries a zero byte inside its
  // address.
  std::string url;
  bool safe;
  const char* why;  // a fragment of the refusal reason
};

// Shown in test listings and failures instead of the case's bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << c.url;
}

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyPlainHttpAndHttpsAddressesPass) {
  const AddressCase& c = GetParam();
  std::string reason;
  EXPECT_EQ(IsSafeWebAddress(c.url, &reason), c.safe) << c.url << " -> " << reason;
  // Only refusals have their reason checked, and a fragment is enough, so the wording around it
  // may change.
  if (!c.safe) {
    EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
  }
}

// Some rows sit just past a rule: port 99999 exceeds 65535, the largest a port can be, and "%4"
// has one hex digit where an escape needs two. The zero-byte row gives its length, 20 characters
// up to the slash plus the zero and the x, because a plain literal would end at the zero. The two
// bytes \xc3\xa4 are one non-ASCII letter in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    ::testing::Values(
        AddressCase{"https://example.com", true, ""}, AddressCase{"http://example.com/", true, ""},
        AddressCase{"HTTPS://Example.COM/Path", true, ""},
        AddressCase{"https://play.example.com/store/apps/details?id=com.example.game&hl=en", true,
                    ""},
        AddressCase{"https://example.com:8443/a%20b#top", true, ""},
        AddressCase{"http://[2001:db8::1]:80/", true, ""},
        AddressCase{"https://example.com/it's;$(fine)", true, ""}, AddressCase{"", false, "empty"},
        AddressCase{"example.com", false, "only http and https"},
        AddressCase{"ftp://example.com/file", false, "only http and https"},
        AddressCase{"file:///etc/passwd", false, "only http and https"},
        AddressCase{"javascript:alert(1)", false, "only http and https"},
        AddressCase{"mailto:someone@example.com", false, "only http and https"},
        AddressCase{"-https://example.com", false, "only http and https"},
        AddressCase{"https://", false, "no host"}, AddressCase{"https:///path", false, "no host"},
        AddressCase{"https://:80/", false, "no host"},
        AddressCase{"https://example.com:/", false, "port"},
        AddressCase{"https://example.com:99999/", false, "port"},
        AddressCase{"https://exa_mple.com/", false, "host"},
        AddressCase{"https://-example.com/", false, "host"},
        AddressCase{"https://example..com/", false, "host"},
        AddressCase{"https://user:pw@example.com/", false, "user name"},
        AddressCase{"https://example.com/a b", false, "space"},
        AddressCase{"https://example.com/\n--new-window", false, "control"},
        AddressCase{std::string("https://example.com/\0x", 22), false, "control"},
        AddressCase{"https://example.com/\x7f", false, "control"},
        AddressCase{"https://example.com/\"onload", false, "percent-encoded"},
        AddressCase{"https://example.com/<script>", false, "percent-encoded"},
        AddressCase{"https://example.com/`id`", false, "percent-encoded"},
        AddressCase{"https://example.com/a\\b", false, "percent-encoded"},
        AddressCase{"https://example.com/%zz", false, "percent"},
        AddressCase{"https://example.com/%4", false, "percent"},
        AddressCase{"https://ex\xc3\xa4mple.com/", false, "ASCII"},
        AddressCase{"https://example.com/" + std::string(3000, 'a'), false, "too long"}));

}  // namespace
}  // namespace engine
