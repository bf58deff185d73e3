/*
 * Fills numbered slots in a text and renders numbers by a small set of format codes. FormatList
 * scans the text once and hands what stands between braces to FillSlot, which picks the argument
 * and, for a number with a format, goes through ParseStyle and FormatNumber. A slot that cannot be
 * filled comes back as nullopt, and the scan then copies its text unchanged.
 */
#include "game/locale/Format.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace tarnwick {
namespace {

// Caps the count after D, F and N, so "F20" gives 15 decimals. Patterns made of zeros are not
// capped.
constexpr int kMostDigits = 15;

struct NumberStyle {
    int LeastWholeDigits = 1;
    int LeastDecimals = 0;
    int MostDecimals = 0;
    bool IsGrouped = false;
};

// The format must not be empty, since front() is read; FillSlot tests that. Anything that does not
// start with D, F or N is a pattern: "0.0#" means one whole digit at least, one decimal at least
// and two at most.
NumberStyle ParseStyle(std::string_view format) {
    const auto digits = [format](int otherwise) {
        return std::clamp(ParseInt(format.substr(1)).value_or(otherwise), 0, kMostDigits);
    };
    switch (format.front()) {
        case 'D':
        case 'd': return {digits(1)};
        case 'F':
        case 'f': return {1, digits(2), digits(2)};
        case 'N':
        case 'n': return {1, digits(2), digits(2), true};
        default: break;
    }
    const std::string_view whole = format.substr(0, format.find('.'));
    const std::string_view decimals = format.substr(std::min(whole.size() + 1, format.size()));
    const auto zeros = [](std::string_view part) { return static_cast<int>(std::ranges::count(part, '0')); };
    return {zeros(whole), zeros(decimals), static_cast<int>(decimals.size()), whole.find(',') != whole.npos};
}

std::string FormatNumber(double number, const NumberStyle& style) {
    std::string text = fmt::format("{:.{}f}", std::abs(number), style.MostDecimals);
    // Without a point this is the end of the text, so the trimming below cannot eat the zeros of
    // "100".
    size_t point = std::min(text.find('.'), text.size());
    while (text.size() > point + 1 + style.LeastDecimals && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // The sign is left off until the end, so padding and grouping see digits only. A value that
    // rounds to zero gets none: -0.3 without decimals is "0".
    const bool isNegative = number < 0 && text.find_first_of("123456789") != text.npos;
    for (; point < static_cast<size_t>(style.LeastWholeDigits); ++point) text.insert(0, "0");
    constexpr size_t kGroup = 3;
    while (style.IsGrouped && point > kGroup) text.insert(point -= kGroup, ",");
    return isNegative ? "-" + text : text;
}

std::optional<std::string> FillSlot(std::string_view slot, FormatArguments arguments) {
    const std::string_view number = slot.substr(0, slot.find(':'));
    const std::string_view format = slot.substr(std::min(number.size() + 1, slot.size()));
    const std::optional<int> index = ParseInt(number);
    if (!index || *index < 0 || static_cast<size_t>(*index) >= arguments.size()) return std::nullopt;
    return std::visit(
        [format]<class T>(T value) {
            if constexpr (std::is_arithmetic_v<T>) {
                if (!format.empty()) return FormatNumber(static_cast<double>(value), ParseStyle(format));
            }
            // Texts ignore a format. A float is printed as a float: 0.1f gives "0.1", where
            // widening it to double would show its rounding error.
            return fmt::format("{}", value);
        },
        arguments.begin()[*index].Value);
}

}  // namespace

std::string DecimalText(double value) {
    std::string text = fmt::format("{:.7g}", value);
    // Negative zero would print as "-0".
    return text == "-0" ? "0" : text;
}

std::string FormatList(std::string_view text, FormatArguments arguments) {
    std::string result;
    while (!text.empty()) {
        size_t taken = text.starts_with("{{") || text.starts_with("}}") ? 2 : 1;
        std::optional<std::string> value;
        if (const size_t end = taken == 1 && text.front() == '{' ? text.find('}') : text.npos; end != text.npos) {
            value = FillSlot(text.substr(1, end - 1), arguments);
            if (value) taken = end + 1;
        }
        // An unfilled slot gives up only its brace here, and the scan goes on right behind it:
        // "{0}/{9}" with the single argument 5 becomes "5/{9}". Inserted values are not scanned
        // again.
        result += value ? *value : text.substr(0, 1);
        text.remove_prefix(taken);
    }
    return result;
}

}  // namespace tarnwick
