/*
 * Decides whether a string may be opened as a web address, and logs the refusals. The check runs
 * from coarse to fine: length and raw bytes first, then the scheme, then the host and port, and
 * last whatever follows the host. Each step relies on the ones before it, and the first failure
 * ends the check with its reason. Nothing is rewritten or normalized; the caller keeps using its
 * own string.
 */
#include "engine/device/WebAddress.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr size_t kMaximumLength = 2048;

// Returns false so that a failed check can store its reason and leave in one statement; a null
// reason is simply skipped.
bool Refuse(std::string* reason, std::string why) {
  if (reason != nullptr) *reason = std::move(why);
  return false;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The characters a web address may carry outside the host as they are (RFC 3986: unreserved,
// general and sub-delimiters); everything else must be percent-encoded.
bool IsAddressCharacter(char c) {
  if (IsAsciiLetterOrDigit(c)) return true;
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  return kAllowed.find(c) != std::string_view::npos;
}

// Only the text is lowered, so the prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // The cast matters because std::tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsValidHost(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    // A bracketed host needs at least one character between the brackets, so "[]" is refused.
    if (host.size() < 3 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
      if (!IsHexDigit(c) && c != ':' && c != '.') return false;
    }
    return true;
  }
  // Labels of letters, digits and hyphens, none empty, none starting or ending with a hyphen.
  size_t labelStart = 0;
  // Runs one step past the end so that the last label is checked too. "a..b" fails on its empty
  // middle label, and "example.com." on the empty one after the final dot.
  for (size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      const std::string_view label = host.substr(labelStart, i - labelStart);
      if (label.empty() || label.front() == '-' || label.back() == '-') return false;
      labelStart = i + 1;
    } else if (!IsAsciiLetterOrDigit(host[i]) && host[i] != '-') {
      return false;
    }
  }
  return true;
}

bool IsValidPort(std::string_view port) {
  // Five digits at most keep the value at 99999 or below, so the sum cannot overflow before the
  // range check.
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

bool IsSafeWebAddress(std::string_view url, std::string* reason) {
  if (url.empty()) return Refuse(reason, "the address is empty");
  if (url.size() > kMaximumLength) return Refuse(reason, "the address is too long");
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return Refuse(reason, "the address holds a control character");
    if (c == ' ') return Refuse(reason, "the address holds a space");
    if (byte >= 0x80)
      return Refuse(reason, "the address holds a character that is not plain ASCII");
  }
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return Refuse(reason, "only http and https addresses are opened");
  }
  const std::string_view rest = url.substr(schemeLength);
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  // Text before an '@' is user information, not the host, and could pass for it. Only the
  // authority is searched, so an '@' in the path is still allowed.
  if (authority.find('@') != std::string_view::npos) {
    return Refuse(reason, "the address carries a user name");
  }
  std::string_view host = authority;
  const size_t colon = authority.rfind(':');
  // A ']' after the last colon means that the colon belongs to a bracketed host: "[::1]" has no
  // port, while "[::1]:80" has port 80.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    if (!IsValidPort(authority.substr(colon + 1))) return Refuse(reason, "the port is not valid");
    host = authority.substr(0, colon);
  }
  if (host.empty()) return Refuse(reason, "the address has no host");
  if (!IsValidHost(host)) return Refuse(reason, "the host name is not valid");
  if (authorityEnd == std::string_view::npos) return true;
  const std::string_view path = rest.substr(authorityEnd);
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%') {
      // The bounds test comes first so that a cut-off escape such as "/%2" is refused without
      // reading past the end.
      if (i + 2 >= path.size() || !IsHexDigit(path[i + 1]) || !IsHexDigit(path[i + 2])) {
        return Refuse(reason, "a percent sign is not followed by two hex digits");
      }
      i += 2;
    } else if (!IsAddressCharacter(path[i])) {
      return Refuse(reason, std::string("the address holds the character '") + path[i] +
                                "', which must be percent-encoded");
    }
  }
  return true;
}

bool AcceptWebAddress(std::string_view url) {
  std::string reason;
  if (IsSafeWebAddress(url, &reason)) return true;
  // Control characters would garble the log line itself; show them as escapes.
  std::string shown;
  // Only the first 200 characters are logged, which keeps an overlong address from flooding the
  // log.
  for (char c : url.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      // The high four bits come first, so a line feed (0x0a) is shown as \x0a.
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    } else {
      shown += c;
    }
  }
  Log::Error("Refused to open the web address \"" + shown + "\": " + reason);
  return false;
}

}  // namespace engine
