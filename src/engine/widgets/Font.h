#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/widgets/Widget.h"

namespace tarnwick::widgets {

/// The UI's typeface, with a fallback for Japanese, Chinese and Korean. Measures are shares of the font size and the
/// same at every resolution. Pictures of glyphs are made for the pixels that they cover. Main thread only.
class Font {
public:
    struct Metrics {
        float Advance = 0;
        bool IsMissing = false;
    };

    /// In pixels. With an outline it is the glyph's swollen shape, to be drawn behind the plain one.
    struct Look {
        int Size = 0;
        float Outline = 0;
        int Shadow = 0;
    };

    struct Glyph {
        /// Null for a blank.
        assets::Ref<render::Texture> Page;
        /// In pixels from the pen, which is on the baseline.
        Box Extent;
        Box Uv;
    };

    static constexpr float kCapHeight = 0.65f;
    static constexpr float kLineHeight = 1.2f;

    /// Throws when the font files are not installed.
    static Font& Get();
    Font();
    ~Font();

    const Metrics& Measure(char32_t character);
    /// The reference is good until the next call.
    const Glyph& Picture(char32_t character, const Look& look);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace tarnwick::widgets
