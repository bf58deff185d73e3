/*
 * Turns an icon name or a line of text into contours around the origin. A Face appends one
 * character's contours to the Outline it is given and returns the advance, which moves the pen
 * along a text. Icon names are first looked up as character codes in a style sheet. Fonts and
 * names are read on first use and then kept, and a failed lookup throws.
 */
#include <stb_truetype.h>

#include <array>
#include <charconv>
#include <span>

#include "compiler/pictures/Outline.h"
#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::pictures {
namespace {

constexpr auto kIconFont = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
/// Lines such as `"settings": e8b8,`.
constexpr auto kIconNames = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
constexpr auto kTextFont = "/usr/share/fonts/truetype/play/Play-Bold.ttf";

/// Reading one is safe from any thread.
class Face {
public:
    explicit Face(const char* file) : _bytes(ReadFile(file)) {
        if (!stbtt_InitFont(&_font, reinterpret_cast<const unsigned char*>(_bytes.data()), 0)) {
            throw Error("{} is not a font", file);
        }
    }

    float UnitsPerEm() const { return 1 / stbtt_ScaleForMappingEmToPixels(&_font, 1); }

    float CapitalHeight() const {
        int top = 0;
        stbtt_GetCodepointBox(&_font, 'H', nullptr, nullptr, nullptr, &top);
        return static_cast<float>(top);
    }

    /// Adds a character with its baseline starting at `pen`, and returns how far the pen moves.
    float Trace(int character, Vector2 pen, float scale, Outline& outline) const {
        // Index 0 means that the font lacks the character; without this test its placeholder glyph
        // would be drawn.
        if (!stbtt_FindGlyphIndex(&_font, character)) throw Error("the font has no character {:#x}", character);
        stbtt_vertex* steps = nullptr;
        const int count = stbtt_GetCodepointShape(&_font, character, &steps);
        // Fonts measure y upward from the baseline, pictures downward.
        const auto place = [&](float x, float y) { return pen + Vector2(x, -y) * scale; };
        for (const stbtt_vertex& step : std::span(steps, count)) {
            const Vector2 end = place(step.x, step.y);
            // A move also takes the else branch below, which stores its end as the first point, so
            // that back() is valid for the steps that follow.
            if (step.type == STBTT_vmove) outline.Contours.emplace_back();
            if (step.type == STBTT_vcurve) {
                AddCurve(outline.Contours.back(), std::array{place(step.cx, step.cy), end});
            } else {
                outline.Contours.back().push_back(end);
            }
        }
        stbtt_FreeShape(&_font, steps);
        int advance = 0;
        stbtt_GetCodepointHMetrics(&_font, character, &advance, nullptr);
        return static_cast<float>(advance) * scale;
    }

private:
    // stb_truetype keeps a pointer into these bytes, so they must stay in place for as long as
    // _font is used.
    std::string _bytes;
    stbtt_fontinfo _font{};
};

int IconCharacter(std::string_view name) {
    static const std::string names = ReadFile(kIconNames);
    // The quotes and the colon keep a name from matching a longer one that begins or ends with it.
    const std::string entry = fmt::format("\"{}\": ", name);
    const size_t place = names.find(entry);
    if (place == names.npos) throw Error("the icon font has no glyph \"{}\"", name);
    int character = 0;
    // Parsing stops at the comma, so `e8b8,` gives 0xe8b8.
    std::from_chars(names.data() + place + entry.size(), names.data() + names.size(), character, 16);
    return character;
}

}  // namespace

Outline IconOutline(std::string_view name, float size) {
    static const Face face(kIconFont);
    Outline outline;
    // One em fills the square, with the baseline on its lower edge: size 24 starts the pen at
    // (-12, 12).
    face.Trace(IconCharacter(name), {-size / 2, size / 2}, size / face.UnitsPerEm(), outline);
    return outline;
}

Outline TextOutline(std::string_view text, float height, float spacing) {
    static const Face face(kTextFont);
    Outline outline;
    Vector2 pen{0, height / 2};
    for (const char32_t character : DecodeUtf8(text)) {
        pen.x += face.Trace(static_cast<int>(character), pen, height / face.CapitalHeight(), outline) + spacing;
    }
    // Centres the ink and not the advances, so the spacing after the last character has no effect.
    // Ink from 2 to 42 moves left by 22.
    const Bounds ink = BoundsOf(outline);
    for (Contour& contour : outline.Contours) {
        for (Vector2& point : contour) point.x -= (ink.Min.x + ink.Max.x) / 2;
    }
    return outline;
}

}  // namespace tarnwick::compiler::pictures
