#pragma once

#include "game/backend/Utils.h"

namespace tarnwick {

/// Enciphers a text into Base64 of salt, initialisation vector and cipher bytes: Rijndael with 256-bit blocks in
/// CBC mode, keyed by PBKDF2. It hides a payload but does not authenticate it. Any thread may call it.
struct StringCipher {
    static constexpr int Keysize = 256;  ///< Bits of the salt, the key, the vector and a block.
    static constexpr int DerivationIterations = 1000;

    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    /// Throws for a malformed text, and almost always for a wrong phrase.
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
    static Bytes Generate256BitsOfRandomEntropy();
};

}  // namespace tarnwick
