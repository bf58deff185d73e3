#pragma once

#include "engine/render/DrawList.h"
#include "engine/widgets/Widget.h"

namespace tarnwick::widgets {

/// Paints from one node's own space into a list in window pixels.
class Brush {
public:
    using TextureRef = assets::Ref<render::Texture>;

    struct Point {
        Vector2 Position;
        Vector2 Uv;
        Color Tint;
    };

    Brush(render::DrawList& list, float pixelsPerUnit) : List(list), PixelsPerUnit(pixelsPerUnit) {}

    render::DrawList& List;
    /// The canvas's, without the scale of any node.
    const float PixelsPerUnit;
    /// That of the canvas groups above.
    float Alpha = 1;
    /// In window pixels.
    Vector2 Nudge{0};

    void MoveTo(const Node& node);
    Vector2 ToScreen(Vector2 point) const { return _origin + _right * point.x + _up * point.y; }
    /// Neither turned nor scaled, so that what is made for its pixels can lie exactly on them.
    bool IsPixelTrue() const { return _isPixelTrue; }

    void Quad(const TextureRef& texture, const std::array<Point, 4>& points);
    /// `uv.Min` lies at the bottom left. Where it can, it puts the edges on whole pixels.
    void Patch(const TextureRef& texture, const Box& box, const Box& uv, const Color& bottom, const Color& top);

private:
    Vector2 _origin, _right, _up;
    bool _isPixelTrue = false;
};

}  // namespace tarnwick::widgets
