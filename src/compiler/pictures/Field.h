#pragma once

#include <vector>

#include "compiler/pictures/Outline.h"
#include "engine/render/Image.h"

namespace tarnwick::compiler::pictures {

/// The distance in pixels from each pixel of an area to a shape's edge, negative inside. Fills, outlines, bevels and
/// shadows are all thresholds of it.
class Field {
public:
    /// What every pixel reads that is farther from the edge than the reach that the field was made for.
    static constexpr float kFar = 1e4f;

    /// Holds no shape.
    explicit Field(render::Region area = {});
    /// Covers the shape and `reach` pixels around it, as far as that lies within `limit`.
    Field(const Outline& outline, float reach, render::Region limit);

    const render::Region& Area() const { return _area; }
    float At(int x, int y) const {
        x -= _area.X, y -= _area.Y;
        const bool isWithin = x >= 0 && y >= 0 && x < _area.Width && y < _area.Height;
        return isWithin ? _distances[static_cast<size_t>(y) * _area.Width + x] : kFar;
    }

    void Add(const Field& other);
    void Cut(const Field& other);
    void Keep(const Field& other);
    /// Leaves a band of that width along the edge.
    void Hollow(float width);

private:
    void MeasureEdge(Vector2 from, Vector2 to, float reach);
    void NegateInside(const Outline& outline);
    float& Cell(int x, int y) { return _distances[static_cast<size_t>(y - _area.Y) * _area.Width + x - _area.X]; }

    render::Region _area;
    std::vector<float> _distances;
};

Bounds CornersOf(render::Region area);
/// The smallest region that holds both; an empty one counts for nothing.
render::Region Union(render::Region a, render::Region b);
/// The pixels that the bounds touch, cut to `limit`.
render::Region RegionOf(const Bounds& bounds, float margin, render::Region limit);

template <class Visit>
void ForEachPixel(render::Region area, Visit visit) {
    for (int y = area.Y; y < area.Y + area.Height; ++y) {
        for (int x = area.X; x < area.X + area.Width; ++x) visit(x, y);
    }
}

}  // namespace tarnwick::compiler::pictures
