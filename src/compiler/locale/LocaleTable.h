/// The texts of every language, from the tables under content/locale, for "localization.amf".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/Build.h"

namespace tarnwick::compiler::locale {

/// The table's columns in the order of the file that clients read.
inline constexpr std::array<std::string_view, 9> kColumns = {"en",         "ru", "de", "fr", "ja",
                                                             "zh-Hans-CN", "es", "it", "ko"};

struct TextRow {
    std::string Key;
    /// One per column of kColumns, in its order.
    std::vector<std::string> Texts;
    std::string File;
    int Line = 0;
};

/// Reads one table. It fails on a language that is not one of kColumns, a missing column or text, a key that it
/// has twice, and a text whose slots or tags differ from the English one: each with the file and line.
std::vector<TextRow> ReadTextTable(std::string_view path, std::string_view text);

/// The slots ("{0}", "{1:00}") and tags ("<color=#ff0>", "</color>", "<br>") of a text, sorted.
std::vector<std::string> Marks(std::string_view text);

/// Every table under locale/, checked against the keys that the game reads, as the bytes of "localization.amf".
std::string CompileLocale(Job& job);

}  // namespace tarnwick::compiler::locale
