#include "host/api/Call.h"

#include "engine/base/Text.h"
#include "host/http/Url.h"

namespace tarnwick::host {
namespace {

constexpr TextLimits kSearchLimits{"A search", 0, 100};

/// Control characters, line breaks, and marks that are invisible or turn the text's direction.
bool IsUnprintable(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string Call::Text(std::string_view name) const {
    return std::string(Url.Value(name));
}

int Call::Int(std::string_view name) const {
    const auto number = ParseInt(Url.Value(name));
    if (!number) throw Refusal("\"{}\" must be a whole number", name);
    return *number;
}

int Call::member(std::string_view name, const EnumTable& table) const {
    const std::string_view text = Url.Value(name);
    for (const EnumTable::Member& member : table.Members()) {
        if (text == member.Name || ParseInt(text) == member.Number) return member.Number;
    }
    throw Refusal("There is no such {}", name);
}

std::string CheckedText(std::string_view text, const TextLimits& limits) {
    text = Trim(text);
    const std::u32string letters = DecodeUtf8(text);
    if (EncodeUtf8(letters) != text || std::ranges::any_of(letters, IsUnprintable)) {
        throw Refusal("{} has characters that cannot be shown", limits.What);
    }
    const std::size_t length = Utf16Length(text);
    if (length < limits.Shortest || length > limits.Longest) {
        throw Refusal("{} must have {} to {} characters", limits.What, limits.Shortest, limits.Longest);
    }
    return std::string(text);
}

std::string SearchText(const Call& call) {
    return CheckedText(call.Text("query"), kSearchLimits);
}

}  // namespace tarnwick::host
