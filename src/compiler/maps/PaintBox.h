#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "compiler/Script.h"
#include "compiler/maps/Solid.h"

namespace tarnwick::compiler::maps {

/// The side of every world texture, in pixels.
inline constexpr int kTileSize = 16;

/// One world texture: a pattern coloured with ramps of the palette.
struct Paint {
    /// Rows from the top.
    std::array<Color, size_t{kTileSize} * kTileSize> Pixels;
    Vector3 Average;
    /// The metres that one tile covers.
    float Size = 1;
    /// Stretched so that a whole number of tiles covers a face.
    bool Fits = false;
    /// Shown at full brightness, and lets light through.
    bool Glows = false;
    /// Its picture drifts, as water does.
    bool Flows = false;
};

/// The palette, the patterns, and the paints that a map has mixed from them.
class PaintBox {
public:
    /// `ramp NAME` with five colours, from dark to light.
    void AddRamp(Arguments& arguments);
    /// `pattern NAME RAMP [RAMP]` with its rows: 0 to 4 are shades of the first ramp, a to e of the second.
    void AddPattern(Arguments& arguments, const std::vector<Statement>& rows);

    /// The index of the paint "pattern", "pattern:ramp" or "pattern:ramp:ramp"; `Finish::kUndrawn` for "none".
    int Mix(const std::string& recipe, const Arguments& user);
    const std::vector<Paint>& Paints() const { return _paints; }

private:
    static constexpr int kShades = 5;
    struct Pattern {
        std::array<std::string, 2> Ramps;
        std::string Cells;
        Paint Blank;
    };

    std::map<std::string, std::array<Color, kShades>, std::less<>> _ramps;
    std::map<std::string, Pattern, std::less<>> _patterns;
    std::map<std::string, int> _mixed;
    std::vector<Paint> _paints;
};

}  // namespace tarnwick::compiler::maps
