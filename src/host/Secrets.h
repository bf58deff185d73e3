#pragma once

#include <string>
#include <string_view>

namespace tarnwick::host {

/// 128 bits from the system's secure source, in hexadecimal.
std::string NewSecret();
/// SHA-256 in hexadecimal. It suits random secrets, not passwords that people choose.
std::string HashOfSecret(std::string_view secret);

}  // namespace tarnwick::host
