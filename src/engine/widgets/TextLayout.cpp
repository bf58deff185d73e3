/*
 * Converts a string into positioned letters in three stages. ReadLetters strips tags and measures
 * advances in font sizes, so one reading serves every size that is tried. LayOutText then wraps at
 * ever smaller sizes until the text fits or the least size is reached, where Truncate may shorten
 * it. Only then are letters given their pens and their advances scaled to units. Lines refer to
 * letters by index, so whatever rebuilds the letters must rebuild the lines with them.
 */
#include "engine/widgets/TextLayout.h"

#include <span>

#include "engine/base/Text.h"
#include "engine/widgets/Font.h"

namespace tarnwick::widgets {
namespace {

using Letter = TextBlock::Letter;

// Keeps rounding errors from making a text overflow a box that was measured for it.
constexpr float kSlack = 0.01f;

// Begin is included and End is not. Blanks that end the range belong to it but do not count in
// Width.
struct Line {
    size_t Begin, End;
    /// In font sizes.
    float Width;
};

struct Wrapping {
    std::vector<Line> Lines;
    bool BreaksWord = false;

    // Needs at least one line, which Wrap provides even for an empty text.
    float Width() const { return std::ranges::max(Lines, {}, &Line::Width).Width; }
};

bool IsBlank(char32_t code) {
    return code == U' ' || code == U'\u3000';
}

/// Japanese and Chinese, which have no blanks between words. Korean has.
bool IsIdeographic(char32_t code) {
    // Hangul syllables start at U+AC00, beyond the second range, so Korean breaks at its blanks.
    return (code >= 0x2E80 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

/// Katakana, in which Japanese writes the words that it takes from other languages; the middle dot between two such
/// words is not one of them.
bool IsKatakana(char32_t code) {
    return ((code >= 0x30A0 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x31FF) ||
            (code >= 0xFF66 && code <= 0xFF9F)) &&
           code != U'\u30FB';
}

// The prohibitions come first and override the permissions at the end. No break is allowed before
// a blank, so a run of blanks stays at the end of its line and the next line starts with a visible
// letter.
bool CanBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view kNeverFirst =
        U"、。，．：；！？）」』】〉》…ー・々ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.:;!?)%";
    constexpr std::u32string_view kNeverLast = U"（「『【〈《(";
    if (IsBlank(after) || kNeverFirst.find(after) != kNeverFirst.npos) return false;
    if (kNeverLast.find(before) != kNeverLast.npos) return false;
    // A run of katakana is one word, as a run of letters is: it shrinks to fit, or it is not broken.
    if (IsKatakana(before) && IsKatakana(after)) return false;
    // A hyphen allows a break before letters but not before digits: "well-known" may be split,
    // "1-2" and "-5" may not.
    return IsBlank(before) || (before == U'-' && after > U'9') || IsIdeographic(before) || IsIdeographic(after);
}

std::optional<Color> ParseTagColor(std::string_view text) {
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"white", Colors::White}, {"black", Colors::Black}, {"red", Colors::Red},
        {"green", Colors::Green}, {"blue", Colors::Blue},   {"yellow", Colors::Yellow}};
    const auto named = std::ranges::find(kNames, text, &std::pair<std::string_view, Color>::first);
    return named != std::end(kNames) ? named->second : Color::Parse(text);
}

/// The length of the tag at the beginning of `text`, which is then applied; 0 when there is none.
size_t ApplyTag(std::u32string_view text, std::vector<Color>& colors) {
    constexpr std::u32string_view kOpen = U"<color=", kClose = U"</color>";
    // A closing tag without an open colour is not a tag and stays visible, as does an opening one
    // whose colour can't be read. Colours nest: closing one brings back the one before.
    if (text.starts_with(kClose) && !colors.empty()) {
        colors.pop_back();
        return kClose.size();
    }
    const size_t end = text.starts_with(kOpen) ? text.find(U'>') : text.npos;
    if (end == text.npos) return 0;
    const auto color = ParseTagColor(EncodeUtf8(text.substr(kOpen.size(), end - kOpen.size())));
    if (!color) return 0;
    colors.push_back(*color);
    return end + 1;
}

/// Advances are in font sizes.
std::vector<Letter> ReadLetters(std::string_view text, const TextStyle& style) {
    const std::u32string codes = DecodeUtf8(text);
    // Tags are matched in the unchanged codes, because upper case would spoil them, while the
    // letters come from the converted ones. One index serves both, so ToUpper has to keep the
    // number and order of code points.
    const std::u32string shown = style.IsUpperCase ? DecodeUtf8(ToUpper(text)) : codes;
    std::vector<Letter> letters;
    std::vector<Color> colors;
    for (size_t i = 0; i < std::min(codes.size(), shown.size());) {
        if (const size_t length = style.IsRich ? ApplyTag(std::u32string_view(codes).substr(i), colors) : 0) {
            i += length;
            continue;
        }
        const char32_t code = shown[i++];
        const auto tint = colors.empty() ? std::nullopt : std::optional(colors.back());
        letters.push_back({code, tint, {}, Font::Get().Measure(code).Advance});
    }
    return letters;
}

// Blanks at the end of the range take no room, so they don't shift a centred or right-aligned
// line.
float WidthOf(std::span<const Letter> letters) {
    while (!letters.empty() && IsBlank(letters.back().Code)) letters = letters.first(letters.size() - 1);
    float width = 0;
    for (const Letter& letter : letters) width += letter.Advance;
    return width;
}

// Fills each line greedily and goes back to the last allowed break when a letter doesn't fit. With
// advances of 1 and a width of 4, "ab cdef" overflows at d; the scan returns to c, ends "ab " with
// width 2, and "cdef" fills the second line.
Wrapping Wrap(std::span<const Letter> letters, float width) {
    Wrapping result;
    size_t begin = 0, lastBreak = 0;
    float used = 0;
    const auto endLine = [&](size_t end) {
        result.Lines.push_back({begin, end, WidthOf(letters.subspan(begin, end - begin))});
        begin = end;
        used = 0;
    };
    for (size_t i = 0; i < letters.size();) {
        const Letter& letter = letters[i];
        if (i > begin && CanBreakBetween(letters[i - 1].Code, letter.Code)) lastBreak = i;
        // Requiring i > begin puts at least one letter on each line, so the loop advances even at
        // width 0. Blanks may hang over the edge, and letters without an advance stay with the one
        // before them.
        if (i > begin && letter.Advance > 0 && !IsBlank(letter.Code) && used + letter.Advance > width) {
            // A break at or before begin belongs to an earlier line. Without a newer one the word
            // itself is split here, which LayOutText treats as not fitting.
            if (lastBreak > begin) {
                i = lastBreak;
            } else {
                result.BreaksWord = true;
            }
            endLine(i);
            continue;
        }
        used += letter.Advance;
        ++i;
        // The newline belongs to the line it ends, so a text that ends with one gets an empty last
        // line.
        if (letter.Code == U'\n') endLine(i);
    }
    endLine(letters.size());
    return result;
}

/// Keeps that many lines, and ends each that is cut short with an ellipsis.
void Truncate(std::vector<Letter>& letters, Wrapping& wrapping, size_t lineCount, float width) {
    const float dots = Font::Get().Measure(U'…').Advance;
    const bool losesLines = wrapping.Lines.size() > lineCount;
    if (losesLines) wrapping.Lines.resize(lineCount);
    std::vector<Letter> kept;
    for (Line& line : wrapping.Lines) {
        std::span<const Letter> part = std::span(letters).subspan(line.Begin, line.End - line.Begin);
        // Either the line itself is too wide, or it is the last one kept and text follows it.
        const bool isCut = !part.empty() && (line.Width > width || (losesLines && &line == &wrapping.Lines.back()));
        // Drops letters until the dots fit too, and blanks so that the dots follow a visible
        // letter. One letter remains even if it is too wide. With a width of 3, dots of 1 and
        // advances of 0.5, four letters stay.
        while (isCut && part.size() > 1 && (IsBlank(part.back().Code) || WidthOf(part) + dots > width)) {
            part = part.first(part.size() - 1);
        }
        // Indexes now refer to kept, which replaces letters after the loop; until then each part
        // still views the old letters.
        line = {kept.size(), kept.size() + part.size() + isCut, WidthOf(part) + (isCut ? dots : 0)};
        kept.insert(kept.end(), part.begin(), part.end());
        if (isCut) kept.push_back({U'…', part.back().Tint, {}, dots});
    }
    letters = std::move(kept);
    wrapping.BreaksWord = false;
}

}  // namespace

TextBlock LayOutText(std::string_view text, const TextStyle& style, const Box& box) {
    TextBlock block{ReadLetters(text, style)};
    const float lineStep = Font::kLineHeight * style.LineSpacing;
    const Vector2 room = box.Size() + kSlack;
    Wrapping wrapping;
    const auto measure = [&] {
        // The first line is one font size high and each further one adds a line step: three lines
        // at size 20 with a step of 1.2 take 20 * (1 + 2.4) = 68.
        block.Size = block.FontSize * Vector2(wrapping.Width(), 1 + lineStep * (wrapping.Lines.size() - 1));
        block.Overflows = wrapping.BreaksWord || block.Size.x > room.x || block.Size.y > room.y;
        block.Overflows &= !block.Letters.empty();
    };

    // At least 1, so the divisions by the font size below are defined. A minimum above the size is
    // lowered to the size.
    const float least = std::max(1.0f, std::min(style.MinSize, style.Size));
    // Goes down by 1 and ends exactly on the least size: from 24 with a minimum of 14.4 it tries
    // 24, 23 and so on to 15, then 14.4.
    for (block.FontSize = std::max(style.Size, least);; block.FontSize = std::max(block.FontSize - 1, least)) {
        wrapping = Wrap(block.Letters, style.Wraps ? room.x / block.FontSize : std::numeric_limits<float>::max());
        measure();
        if (!block.Overflows || block.FontSize == least) break;
    }
    if (block.Overflows && style.HasEllipsis) {
        // Solves the height formula in measure for the lines. Room for 3.6 font sizes at a step of
        // 1.2 gives 1 + 2.6 / 1.2, cut to 3. One line is kept even when none fits.
        const auto lineCount = 1 + static_cast<size_t>(std::max(0.0f, (room.y / block.FontSize - 1) / lineStep));
        Truncate(block.Letters, wrapping, lineCount, room.x / block.FontSize);
        measure();
    }

    // A line is one font size high, with its capitals in the middle.
    const Vector2 align = PointOf(style.Align);
    const float top = box.Max.y - (box.Size().y - block.Size.y) * (1 - align.y);
    // With a cap height of 0.7 and size 20 the baseline is 17 below the top, so capitals reach
    // from 3 to 17, centred on 10.
    float baseline = top - block.FontSize * (1 + Font::kCapHeight) / 2;
    for (const Line& line : wrapping.Lines) {
        float x = box.Min.x + (box.Size().x - line.Width * block.FontSize) * align.x;
        for (Letter& letter : std::span(block.Letters).subspan(line.Begin, line.End - line.Begin)) {
            letter.Pen = {x, baseline};
            // Scales the advance from font sizes to units in place, so this must run once, after
            // all wrapping and measuring.
            x += letter.Advance *= block.FontSize;
        }
        baseline -= lineStep * block.FontSize;
    }
    block.LineCount = static_cast<int>(wrapping.Lines.size());
    return block;
}

}  // namespace tarnwick::widgets
