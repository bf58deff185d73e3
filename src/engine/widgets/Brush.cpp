/*
 * Turns corners in a node's space into window pixels and adds them to the draw list as quads, with
 * Alpha multiplied into their tints. MoveTo comes first for each node, because it stores the axes
 * that Quad and Patch use.
 */
#include "engine/widgets/Brush.h"

#include "engine/scene/Node.h"

namespace tarnwick::widgets {

void Brush::MoveTo(const Node& node) {
    constexpr float kSlack = 0.001f;
    const Matrix& world = node.WorldMatrix();
    _right = world[0];
    _up = world[1];
    // Nudge is taken in here, so changing it later has no effect until the next MoveTo.
    _origin = Vector2(world[3]) + Nudge;
    _isPixelTrue =
        glm::distance(_right, {PixelsPerUnit, 0}) < kSlack && glm::distance(_up, {0, PixelsPerUnit}) < kSlack;
}

void Brush::Quad(const TextureRef& texture, const std::array<Point, 4>& points) {
    render::DrawList::Quad quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        const auto& [position, uv, tint] = points[i];
        quad[i] = {ToScreen(position), uv, render::Pixel::From(tint.WithAlpha(tint.A * Alpha))};
    }
    List.AddQuad(texture, quad);
}

void Brush::Patch(const TextureRef& texture, const Box& box, const Box& uv, const Color& bottom, const Color& top) {
    const auto corner = [this](Vector2 point, Vector2 cornerUv, render::Pixel tint) {
        const Vector2 position = ToScreen(point);
        // Just off a half, so that both edges of a glyph always round the same way.
        constexpr float kHalf = 0.4937f;
        // Flooring after adding 0.4937 sends 10.5 to 10 and 10.51 to 11. On a turned or scaled
        // node the corner stays fractional, as rounding would distort it.
        return render::DrawList::Corner{_isPixelTrue ? glm::floor(position + kHalf) : position, cornerUv, tint};
    };
    const auto low = render::Pixel::From(bottom.WithAlpha(bottom.A * Alpha));
    const auto high = render::Pixel::From(top.WithAlpha(top.A * Alpha));
    List.AddQuad(texture, {corner(box.Min, uv.Min, low), corner({box.Min.x, box.Max.y}, {uv.Min.x, uv.Max.y}, high),
                           corner(box.Max, uv.Max, high), corner({box.Max.x, box.Min.y}, {uv.Max.x, uv.Min.y}, low)});
}

}  // namespace tarnwick::widgets
