#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"

namespace tarnwick::render {

/// Flat quads in screen pixels (from the bottom left, y up), painted in their order. Neighbours that share a style
/// are one draw. A list may be kept, and appended to another for as long as it is still right.
class DrawList {
public:
    enum class Mode {
        /// The texture times the corner's colour.
        Picture,
        /// The texture's alpha is a distance, 0.5 on the shape's edge and more inside. It costs more than Picture.
        DistanceField,
    };

    struct Corner {
        Vector2 Position;
        Vector2 Uv;
        Pixel Tint = kWhitePixel;

        // For a distance field only.
        Pixel OutlineTint;
        /// How far the outline reaches outside the edge, as a difference of distances: 0 to 0.5.
        float OutlineWidth = 0;
        /// Screen pixels for a difference of 1 in distance; it keeps the edge one pixel soft.
        float PixelsPerDistance = 1;
    };
    /// Around the quad, in either direction. A triangle repeats its last corner.
    using Quad = std::array<Corner, 4>;

    struct Clip {
        Vector2 Min, Max;

        bool operator==(const Clip&) const = default;
    };

    struct Batch {
        /// None is white.
        assets::Ref<Texture> Picture;
        Mode Shader = Mode::Picture;
        std::optional<Clip> Scissor;
        size_t QuadCount = 0;
    };

    void Clear();
    /// Until the matching PopClip, only what lies within this and every enclosing rectangle shows.
    void PushClip(Vector2 min, Vector2 max);
    void PopClip();

    /// A quad that is wholly clipped or wholly transparent is dropped.
    void AddQuad(const assets::Ref<Texture>& texture, const Quad& quad, Mode mode = Mode::Picture);
    /// `uvAtMin` is at the bottom left. The defaults show the whole texture upright.
    void AddRect(const assets::Ref<Texture>& texture, Vector2 min, Vector2 max, Color tint, Vector2 uvAtMin = {0, 1},
                 Vector2 uvAtMax = {1, 0});
    /// Within the present clip, with every alpha multiplied by `alpha`.
    void Append(const DrawList& other, float alpha = 1);

    const std::vector<Quad>& Quads() const { return _quads; }
    const std::vector<Batch>& Batches() const { return _batches; }

private:
    std::vector<Quad> _quads;
    std::vector<Batch> _batches;
    std::vector<Clip> _clips;
};

}  // namespace tarnwick::render
