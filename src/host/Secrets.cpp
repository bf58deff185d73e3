/*
 * Makes random identifiers and hashes texts, both written as lower-case hexadecimal.
 */
#include "host/Secrets.h"

#include <array>

#include <fmt/format.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "engine/base/Error.h"

namespace tarnwick::host {

std::string NewSecret() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), bytes.size()) != 1) throw Error("The system has no secure random numbers");
    // The 02 keeps a leading zero: a byte of 10 becomes "0a", so 16 bytes always make 32
    // characters.
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string HashOfSecret(std::string_view secret) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> hash{};
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), hash.data());
    return fmt::format("{:02x}", fmt::join(hash, ""));
}

}  // namespace tarnwick::host
