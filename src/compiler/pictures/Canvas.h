#pragma once

#include <optional>
#include <vector>

#include "compiler/pictures/Field.h"

namespace tarnwick::compiler::pictures {

/// One colour, or a gradient of evenly spaced ones.
struct Paint {
    std::vector<Color> Stops;
    /// Takes a pixel to where it lies in the gradient: y from 0 to 1, or for a radial one its distance from the origin.
    glm::mat3 Mapping{0};
    bool IsRadial = false;

    Color At(int x, int y) const;
};

/// What is painted in and around a shape besides its fill. Lengths are pixels.
struct Trim {
    struct Band {
        float Size = 0;
        Paint Ink;
    };
    /// Around the shape; along the inside of its edge; inside its upper edges; inside its lower edges.
    std::optional<Band> Border, Rim, Shine, Shade;
    /// Its Size is the blur.
    std::optional<Band> Shadow;
    int ShadowDrop = 0;

    /// How far from the edge the shape's field is needed.
    float Reach() const;
};

/// Over paints as usual; Inside only where there is paint already; Erase takes paint away.
enum class Blend { Over, Inside, Erase };

/// A layer of a picture. It starts clear, and grows to hold what is painted on it.
class Canvas {
public:
    /// `limit` is the whole picture.
    explicit Canvas(render::Region limit) : _limit(limit) {}

    /// The shadow and the border, which go under the shape's fill.
    void PaintBehind(const Field& shape, const Trim& trim, Blend blend);
    /// `blur` is the width of the edge in pixels; 1 is crisp.
    void Fill(const Field& shape, const Paint& paint, float blur, Blend blend);
    /// The rim, the shine and the shade.
    void PaintBevel(const Field& shape, const Trim& trim, Blend blend);
    void Merge(const Canvas& layer, float opacity, Blend blend);
    /// Moves every colour towards its grey: 1 leaves it, 0 removes all colour.
    void Saturate(float saturation);

    render::Image ToImage() const;

private:
    template <class Coverage>
    void Cover(render::Region area, const Paint& paint, Blend blend, Coverage coverage);
    void Put(int x, int y, Color premultiplied, Blend blend);
    void Include(render::Region area);
    size_t IndexOf(int x, int y) const { return static_cast<size_t>(y - _area.Y) * _area.Width + x - _area.X; }

    render::Region _limit;
    render::Region _area;
    /// Premultiplied by alpha.
    std::vector<Color> _pixels;
};

}  // namespace tarnwick::compiler::pictures
