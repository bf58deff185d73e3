/*
 * Turns a string and its style into painted glyphs. The layout is computed by LayOutText when
 * Block is first asked for and kept until the text, a style setter or a resize discards it.
 * Painting and the questions about fit share that one layout, while PreferredSize makes its own
 * without touching it.
 */
#include "engine/widgets/Text.h"

#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Brush.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/TextLayout.h"

namespace tarnwick::widgets {
namespace {

constexpr float kDefaultShrink = 0.6f;

}  // namespace

TARNWICK_COMPONENT(Text);

Text::Text() {
    IsRaycastTarget = false;
}

// Defined here, where TextBlock is complete, because the header only declares it and the
// unique_ptr must delete it.
Text::~Text() = default;

void Text::Describe(FieldTable& fields) {
    Graphic::Describe(fields);
    fields("Text", _text);
    fields("Rich", _isAuthoredRich);
    // Until SetRichText is called, the text is read the way it was authored.
    _isRich = _isAuthoredRich;
    fields("Size", _size);
    fields("MinSize", _minSize);
    DescribeAlignment(fields, "Align", _alignment);
    fields("Wrap", _wraps);
    fields("Scrolls", _scrolls);
    fields("Ellipsis", _hasEllipsis);
    fields("UpperCase", _isUpperCase);
    fields("LineSpacing", _lineSpacing);
    // The layout divides by the line step when it counts the lines that fit.
    if (_lineSpacing <= 0) fields.Fail("expected a number above 0");
    fields("Outline", _outline);
    fields("OutlineColor", _outlineColor);
    fields("Shadow", _shadow);
}

std::string Text::Escape(std::string_view text) {
    // A word joiner has no width, and no tag has one.
    return ReplaceAll(text, "<", "<\u2060");
}

void Text::Assign(std::string_view text, bool isRich) {
    // Richness counts as a change too, since the same characters may then read as tags.
    if (text == _text && isRich == _isRich) return;
    _text = text;
    _isRich = isRich;
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (std::exchange(_size, size) != size) Invalidate();
}

void Text::SetAlignment(Alignment alignment) {
    if (std::exchange(_alignment, alignment) != alignment) Invalidate();
}

void Text::Invalidate() {
    OnResized();
    // New content can change the preferred size, so the layout around it is told. A mere resize
    // goes through OnResized alone and does not send this.
    if (GetNode().IsActiveInHierarchy()) Rect::Of(GetNode()).NotifyContentChanged();
}

void Text::OnResized() {
    _block.reset();
    Repaint();
}

TextStyle Text::Style() const {
    return {.Size = _size,
            .MinSize = _scrolls ? _size : _minSize.value_or(_size * kDefaultShrink),
            .LineSpacing = _lineSpacing,
            .Align = _alignment,
            .Wraps = _wraps && !_scrolls,
            .HasEllipsis = _hasEllipsis,
            .IsRich = _isRich,
            .IsUpperCase = _isUpperCase};
}

// The reference holds until the next OnResized or Invalidate, which destroy the block.
const TextBlock& Text::Block() const {
    if (!_block) _block = std::make_unique<TextBlock>(LayOutText(_text, Style(), GetRect().LocalBox()));
    return *_block;
}

Vector2 Text::PreferredSize(float width) const {
    TextStyle style = Style();
    // The box below has no height, so everything overflows it. Equal sizes prevent shrinking, and
    // without the ellipsis no lines are cut off. Rounding up leaves the text enough room when it
    // is given this size.
    style.MinSize = style.Size;
    style.HasEllipsis = false;
    return glm::ceil(LayOutText(_text, style, {{0, 0}, {width, 0}}).Size);
}

float Text::FittedFontSize() const {
    return Block().FontSize;
}

bool Text::Overflows() const {
    return Block().Overflows && !_scrolls;
}

std::string Text::MissingGlyphs() const {
    std::u32string missing = DecodeUtf8(_text);
    // Looks at the text as stored, tags included, before any change to upper case. A character
    // that occurs twice is listed twice.
    std::erase_if(missing, [](char32_t code) { return !Font::Get().Measure(code).IsMissing; });
    return EncodeUtf8(missing);
}

void Text::Paint(Brush& brush) {
    if (_text.empty() || Alpha() <= 0) return;
    const TextBlock& block = Block();
    const float pixels = brush.PixelsPerUnit;
    const int pixelSize = Round(block.FontSize * pixels);

    // Letter pens are in units and glyph extents in pixels, hence the division. Glyphs without a
    // page have nothing to draw.
    const auto paintLetters = [&](const Font::Look& look, const auto& colorOf) {
        for (const TextBlock::Letter& letter : block.Letters) {
            const Font::Glyph& glyph = Font::Get().Picture(letter.Code, look);
            if (!glyph.Page) continue;
            const Color color = colorOf(letter);
            const Box box{letter.Pen + glyph.Extent.Min / pixels, letter.Pen + glyph.Extent.Max / pixels};
            brush.Patch(glyph.Page, box, glyph.Uv, color, color);
        }
    };
    // All outlines are painted before the first face, so no outline covers a neighbouring letter.
    if (_outline > 0 || _shadow > 0) {
        // The outline shows through a fading letter, so it fades sooner.
        const float alpha = ShownColor().A * brush.Alpha * ShownColor().A;
        // Outline and shadow are given for the authored size and shrink with the text: at size 24
        // fitted to 12, an outline of 2 is drawn 1 unit wide.
        const float scale = pixels * block.FontSize / std::max(_size, 1.0f);
        paintLetters({pixelSize, _outline * scale, Round(_shadow * scale)},
                     [&](const TextBlock::Letter&) { return _outlineColor.WithAlpha(_outlineColor.A * alpha); });
    }
    paintLetters({pixelSize}, [this](const TextBlock::Letter& letter) {
        // A tag's colour replaces the text's own, but still takes on its alpha and tint.
        return letter.Tint ? letter.Tint->WithAlpha(letter.Tint->A * Alpha()) * Tint() : ShownColor();
    });
}

}  // namespace tarnwick::widgets
