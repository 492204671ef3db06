#pragma once

#include <string>
#include <string_view>

namespace engine {

// Whether `url` may be handed to the system's web handler: an absolute http or https address
// with a host, made only of the characters a web address allows (no spaces, no control
// characters, no quotes or angle brackets, percent signs followed by two hex digits). The
// handler is a program of the desktop, so nothing else a scene could hold gets that far.
// `reason`, when given, says why an address was refused.
bool IsSafeWebAddress(std::string_view url, std::string* reason = nullptr);

// IsSafeWebAddress, with a refusal written to the log as an error naming the address and why.
bool AcceptWebAddress(std::string_view url);

}  // namespace engine
