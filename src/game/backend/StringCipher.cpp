/*
 * Enciphers a text under a pass phrase and reads it back. Both directions share one buffer layout:
 * salt, initialisation vector, then cipher bytes. Encrypt fills the header with random bytes and
 * pads the text; Transform derives the key from that salt and works in place; Decrypt checks the
 * length before Transform and the padding after it.
 */
#include "game/backend/StringCipher.h"

#include <mcrypt.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"

namespace tarnwick {

namespace {

// 256 bits are 32 bytes, so the header takes 64.
constexpr std::size_t kBlock = StringCipher::Keysize / 8;
constexpr std::size_t kHeader = 2 * kBlock;  // The salt, then the initialisation vector.

/// Runs the cipher in place over what follows the header.
void Transform(Bytes& message, std::string_view passPhrase, int (*direction)(MCRYPT, void*, int)) {
    std::array<unsigned char, kBlock> key{};
    // The salt is the message's first block, so one phrase gives a different key for each message.
    // This slow step stays outside the lock.
    if (!PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), message.data(), kBlock,
                                StringCipher::DerivationIterations, kBlock, key.data()))
        throw Error("The cipher key cannot be derived");

    static std::mutex modules;  // libmcrypt loads its modules and tables without a lock.
    const std::lock_guard lock(modules);
    std::string algorithm = MCRYPT_RIJNDAEL_256, mode = MCRYPT_CBC;
    MCRYPT cipher = mcrypt_module_open(algorithm.data(), nullptr, mode.data(), nullptr);
    if (cipher == MCRYPT_FAILED) throw Error("The cipher is not available");
    // Guards run in reverse order: the cipher is deinitialised, then its module closed, and the
    // mutex is released last. If the key is refused, only the close runs.
    const ScopeGuard close([cipher] { mcrypt_module_close(cipher); });
    if (mcrypt_generic_init(cipher, key.data(), kBlock, &message[kBlock]) < 0) throw Error("The cipher key is refused");
    const ScopeGuard forget([cipher] { mcrypt_generic_deinit(cipher); });
    if (direction(cipher, &message[kHeader], static_cast<int>(message.size() - kHeader)) != 0)
        throw Error("The cipher failed");
}

}  // namespace

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    Bytes message = Generate256BitsOfRandomEntropy();
    std::ranges::copy(Generate256BitsOfRandomEntropy(), std::back_inserter(message));
    message.insert(message.end(), plainText.begin(), plainText.end());
    // Padding is 1 to 32 bytes, each holding the count. A 5-byte text gets 27 bytes of value 27; a
    // 32-byte text gets a whole extra block, so the last byte is a count in every case.
    const std::size_t padding = kBlock - plainText.size() % kBlock;
    message.insert(message.end(), padding, static_cast<std::uint8_t>(padding));
    Transform(message, passPhrase, mcrypt_generic);
    return ToBase64(message);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    Bytes message = FromBase64(cipherText);
    // The header is two whole blocks, so testing the total size also tests the cipher part. The
    // shortest message that passes has 96 bytes.
    if (message.size() <= kHeader || message.size() % kBlock != 0) throw Error("The cipher text has a wrong length");
    Transform(message, passPhrase, mdecrypt_generic);
    const std::uint8_t padding = message.back();
    // The range is tested before the count: a damaged last byte of 255 would otherwise reach back
    // past the start of a 96-byte message.
    if (padding == 0 || padding > kBlock || std::count(message.end() - padding, message.end(), padding) != padding)
        throw Error("The cipher text is damaged, or the pass phrase is wrong");
    return {message.begin() + kHeader, message.end() - padding};
}

Bytes StringCipher::Generate256BitsOfRandomEntropy() {
    Bytes bytes(kBlock);
    if (RAND_bytes(bytes.data(), kBlock) != 1) throw Error("No random bytes are available");
    return bytes;
}

}  // namespace tarnwick
