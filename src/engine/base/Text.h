#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

/// Every std::string is UTF-8. Nothing here depends on the process's locale.
namespace tarnwick {

/// A broken sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
/// The length in UTF-16 units, which is what the game's length limits count.
size_t Utf16Length(std::string_view text);
/// The longest beginning of at most that many UTF-16 units.
std::string Utf16Prefix(std::string_view text, size_t units);

/// Latin, Greek and Cyrillic letters change; everything else stays.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

std::string_view Trim(std::string_view text);
/// Empty pieces are kept: an empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// The pieces between runs of white space.
std::vector<std::string_view> SplitWords(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The whole text, but for white space around it, must be the number. A float must be finite.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

/// A class's name without its namespaces.
std::string TypeName(const std::type_info& type);

}  // namespace tarnwick
