/*
 * Judges a player's text against length limits, on its trimmed form, and reports the first fault
 * it finds.
 */
#include "game/backend/PlayerText.h"

#include <algorithm>
#include <string>

#include "engine/base/Text.h"

namespace tarnwick::PlayerText {
namespace {

bool IsUnprintable(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
    return Trim(text);
}

Fault FaultOf(std::string_view text, const Limits& limits) {
    text = Trimmed(text);
    const std::u32string letters = DecodeUtf8(text);
    // Broken UTF-8 does not come back the same from decoding and encoding. This test precedes the
    // lengths, so a short text with a control character is Unprintable, not TooShort.
    if (EncodeUtf8(letters) != text || std::ranges::any_of(letters, IsUnprintable)) return Fault::Unprintable;
    const std::size_t length = Utf16Length(text);
    if (length < limits.Shortest) return Fault::TooShort;
    if (length > limits.Longest) return Fault::TooLong;
    return Fault::None;
}

}  // namespace tarnwick::PlayerText
