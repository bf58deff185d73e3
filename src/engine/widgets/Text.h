#pragma once

#include <memory>
#include <string>

#include "engine/widgets/Graphic.h"

namespace tarnwick::widgets {

struct TextBlock;
struct TextStyle;

/// A text in the UI font. It wraps at its width and shrinks until it fits, down to its least size.
///
/// A text is shown literally. Only a rich one reads `<color=#RRGGBB>` and `</color>`; pass what a player wrote
/// through Escape before it becomes part of one.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    /// Rich only when authored with `Rich="true"`.
    void SetText(std::string_view text) { Assign(text, _isAuthoredRich); }
    void SetRichText(std::string_view text) { Assign(text, true); }
    /// In decimal.
    void SetNumber(long long number) { SetText(std::to_string(number)); }
    static std::string Escape(std::string_view text);

    float FontSize() const { return _size; }
    void SetFontSize(float size);
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment);

    /// The room that it takes at its full size, when wrapped at `width`.
    Vector2 PreferredSize(float width) const;
    /// The size that it is drawn at.
    float FittedFontSize() const;
    /// Even at its least size it leaves its rectangle or must break a word.
    bool Overflows() const;
    /// The characters that no font has.
    std::string MissingGlyphs() const;
    /// As it is laid out now, for an input field's caret.
    const TextBlock& Block() const;

protected:
    void Describe(FieldTable& fields) override;
    void OnResized() override;
    void Paint(Brush& brush) override;

private:
    void Assign(std::string_view text, bool isRich);
    void Invalidate();
    TextStyle Style() const;

    std::string _text;
    bool _isRich = false;
    bool _isAuthoredRich = false;
    float _size = 24;
    /// Three fifths of the size unless authored.
    std::optional<float> _minSize;
    Alignment _alignment = Alignment::Center;
    bool _wraps = true;
    /// It may be wider than its rectangle, which someone else slides within a mask.
    bool _scrolls = false;
    bool _hasEllipsis = false;
    bool _isUpperCase = false;
    float _lineSpacing = 1;
    float _outline = 0;
    Color _outlineColor = Colors::Black;
    /// How far the outline is drawn out downwards.
    float _shadow = 0;

    mutable std::unique_ptr<TextBlock> _block;
};

}  // namespace tarnwick::widgets
