/*
 * Reads text as UTF-8 one code point at a time; the UTF-16 measures and the case changes share
 * that decoder, so they treat broken input alike. Trimming, splitting and replacing work on bytes
 * instead. The number parsers share one template, which trims first and reports failure as an
 * empty optional. Trim, Split and SplitWords return views into the caller's text, which must
 * outlive them.
 */
#include "engine/base/Text.h"

#include <cxxabi.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tarnwick {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";
constexpr char32_t kReplacement = 0xFFFD;

size_t Utf16Units(char32_t character) {
    return character > 0xFFFF ? 2 : 1;
}

/// Takes one character off the front.
char32_t DecodeOne(std::string_view& text) {
    // The text must not be empty; callers check that before each call.
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    // 0x80 to 0xC1 cannot begin a valid character, and leads above 0xF4 would pass U+10FFFF. One
    // byte is used up, so decoding resumes at the next.
    if (lead < 0xC2 || lead > 0xF4) return kReplacement;

    const size_t following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // Keeps the payload bits of the lead: five, four or three for one, two or three following
    // bytes. 0xE2 has two, so 0xE2 & 0x0F gives 2.
    char32_t character = lead & (0x3F >> following);
    for (size_t i = 0; i < following; ++i) {
        // The byte that does not fit stays in the text and begins the next character: 0xE2
        // followed by "A" gives U+FFFD, then "A".
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
        character = character << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Rejects forms longer than needed: E0 80 80 decodes to 0, below the 0x800 that three bytes
    // must reach.
    constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = character >= 0xD800 && character <= 0xDFFF;
    return character < kSmallest[following] || character > 0x10FFFF || isSurrogate ? kReplacement : character;
}

/// Capitals from First to Last, whose small letters lie Offset further on.
struct CaseRange {
    char32_t First, Last, Offset;
};
// The gap between Ö and Ø leaves out the multiplication sign, which has no small letter.
constexpr CaseRange kCaseRanges[] = {{U'A', U'Z', 32}, {U'À', U'Ö', 32}, {U'Ø', U'Þ', 32}, {U'Œ', U'Œ', 1},
                                     {U'Α', U'Ρ', 32}, {U'Σ', U'Ω', 32}, {U'А', U'Я', 32}, {U'Ѐ', U'Џ', 80}};

std::string ChangeCase(std::string_view text, bool toUpper) {
    std::u32string characters = DecodeUtf8(text);
    for (char32_t& character : characters) {
        for (const CaseRange& range : kCaseRanges) {
            // Below Offset the unsigned subtraction wraps to a huge value, which fails the test
            // against Last.
            const char32_t capital = toUpper ? character - range.Offset : character;
            if (capital < range.First || capital > range.Last) continue;
            character = toUpper ? capital : capital + range.Offset;
            break;
        }
    }
    return EncodeUtf8(characters);
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
    // therefore fails.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "12px" fails because parsing ends before the text does. The finite test is for "inf" and
    // "nan", which from_chars accepts.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    while (!text.empty()) characters.push_back(DecodeOne(text));
    return characters;
}

std::string EncodeUtf8(std::u32string_view text) {
    constexpr std::array<unsigned, 4> kLeads = {0, 0xC0, 0xE0, 0xF0};
    std::string bytes;
    for (const char32_t character : text) {
        // The number of bytes after the lead. U+20AC needs 2: the lead is 0xE0 | 2, then come 0x82
        // and 0xAC.
        int following = character < 0x80 ? 0 : character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
        bytes.push_back(static_cast<char>(kLeads[following] | character >> 6 * following));
        while (following-- > 0) bytes.push_back(static_cast<char>(0x80 | (character >> 6 * following & 0x3F)));
    }
    return bytes;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    while (!text.empty()) units += Utf16Units(DecodeOne(text));
    return units;
}

std::string Utf16Prefix(std::string_view text, size_t units) {
    std::string_view rest = text;
    // `rest` moves on only once a character has fitted, so a surrogate pair is never halved: "a"
    // and an emoji cut to 2 units leave "a".
    for (std::string_view next = rest; !next.empty(); rest = next) {
        const size_t cost = Utf16Units(DecodeOne(next));
        if (cost > units) break;
        units -= cost;
    }
    return std::string(text.substr(0, text.size() - rest.size()));
}

std::string ToUpper(std::string_view text) {
    return ChangeCase(text, true);
}

std::string ToLower(std::string_view text) {
    return ChangeCase(text, false);
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    // Without this, substr would throw for a text of nothing but white space.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
        pieces.push_back(text.substr(0, end));
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    // Trimming before each word removes the whole run of white space, so no word is empty.
    while (!(text = Trim(text)).empty()) {
        words.push_back(text.substr(0, text.find_first_of(kWhiteSpace)));
        text.remove_prefix(words.back().size());
    }
    return words;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 for ever, so the text then stays as it is. Replacements are
    // not searched again: "aaa" with "aa" to "a" gives "aa".
    for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::string TypeName(const std::type_info& type) {
    // The demangler allocates with malloc, hence free. It returns null on failure, and the raw
    // name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    const std::string_view name = demangled ? demangled.get() : type.name();
    // Looks for the scope only before the first '<', so "a::Box<b::C>" becomes "Box<b::C>".
    const size_t scope = name.substr(0, name.find('<')).rfind("::");
    return std::string(scope == std::string_view::npos ? name : name.substr(scope + 2));
}

}  // namespace tarnwick
