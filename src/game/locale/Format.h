/// Fills the numbered slots of a translated text: `Format("Level {0}", 5)`.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tarnwick {

/// One value for a slot. It only refers to a text, so it lives no longer than the call that it is made for.
struct FormatArgument {
    FormatArgument(std::integral auto number) : Value(static_cast<std::int64_t>(number)) {}
    FormatArgument(float number) : Value(number) {}
    FormatArgument(double number) : Value(number) {}
    FormatArgument(const std::convertible_to<std::string_view> auto& text) : Value(std::string_view(text)) {}

    std::variant<std::int64_t, float, double, std::string_view> Value;
};
using FormatArguments = std::initializer_list<FormatArgument>;

/// "{0}" takes the first argument; "{{" and "}}" are single braces. A number's slot may carry a format: "{0:00}",
/// "{0:0.#}", "{0:D2}", "{0:F1}" or "{0:N0}". A slot that has no argument, and a stray brace, stay as they are.
std::string FormatList(std::string_view text, FormatArguments arguments);

/// A number in its default short form: up to seven significant digits, no trailing zeros ("25", "0.3333333").
std::string DecimalText(double value);

template <class... Args>
std::string Format(std::string_view text, const Args&... arguments) {
    return FormatList(text, {FormatArgument(arguments)...});
}

}  // namespace tarnwick
