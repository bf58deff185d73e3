#pragma once

#include <string>
#include <vector>

#include "engine/widgets/Widget.h"

namespace tarnwick::widgets {

struct TextStyle {
    float Size = 24;
    float MinSize = 24;
    float LineSpacing = 1;
    Alignment Align = Alignment::Center;
    bool Wraps = true;
    bool HasEllipsis = false;
    bool IsRich = false;
    bool IsUpperCase = false;
};

/// A text that is laid out in a box.
struct TextBlock {
    struct Letter {
        char32_t Code;
        /// From a tag.
        std::optional<Color> Tint;
        /// On the baseline.
        Vector2 Pen;
        float Advance = 0;
    };

    std::vector<Letter> Letters;
    float FontSize = 0;
    Vector2 Size;
    int LineCount = 0;
    bool Overflows = false;
};

/// Wraps at blanks, after hyphens and between ideographs (but not inside a run of katakana, which is a word), and
/// takes the largest size at which the text fits.
TextBlock LayOutText(std::string_view text, const TextStyle& style, const Box& box);

}  // namespace tarnwick::widgets
