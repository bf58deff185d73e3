/*
 * Splits a request target at the first '?', then the query at each '&' and each pair at its first
 * '='. Every step cuts a piece off the front of the same view, and one broken escape in the path
 * or a value rejects the whole target.
 */
#include "host/http/Url.h"

#include <charconv>

namespace tarnwick::host {
namespace {

/// Removes and returns what stands before the first separator, or everything when there is none.
std::string_view TakeUntil(std::string_view& text, char separator) {
    const auto taken = text.substr(0, text.find(separator));
    // Without a separator, taken.size() + 1 is one more than the text holds, hence the minimum.
    text.remove_prefix(std::min(text.size(), taken.size() + 1));
    return taken;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    constexpr int kHexadecimal = 16;
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        const auto digits = text.substr(i + 1, 2);
        std::uint8_t byte = 0;
        // "%41" becomes "A". "%4" at the end is too short, and in "%4G" the conversion stops
        // before the G, so both are refused.
        if (digits.size() != 2 ||
            std::from_chars(digits.begin(), digits.end(), byte, kHexadecimal).ptr != digits.end()) {
            return std::nullopt;
        }
        decoded += static_cast<char>(byte);
        i += digits.size();
    }
    return decoded;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view target) {
    auto path = PercentDecoded(TakeUntil(target, '?'));
    if (!path) {
        return std::nullopt;
    }
    Url url;
    url._path = std::move(*path);
    while (!target.empty()) {
        auto pair = TakeUntil(target, '&');
        const auto name = TakeUntil(pair, '=');
        auto value = PercentDecoded(pair);
        if (!value) {
            return std::nullopt;
        }
        url._query.emplace_back(name, std::move(*value));
    }
    return url;
}

std::string_view Url::Value(std::string_view name) const {
    const auto found = std::ranges::find_if(_query, [&](const auto& pair) { return pair.first == name; });
    return found == _query.end() ? std::string_view() : found->second;
}

}  // namespace tarnwick::host
