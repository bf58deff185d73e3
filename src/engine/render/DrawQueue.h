#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace tarnwick::render {

class Camera;
struct Stage;

/// A material as one draw uses it. The textures belong to the renderer and last for the frame.
struct Look {
    Look() = default;
    explicit Look(const Material& material);

    bool IsBlended() const { return Blending == Blend::Transparent || Blending == Blend::Additive; }
    bool operator==(const Look&) const = default;

    const Texture* Picture = nullptr;
    Color Tint;
    Shading Lighting = Shading::Unlit;
    Blend Blending = Blend::Transparent;
    bool IsDoubleSided = true;
    /// For a blended look only.
    bool IsSeenThroughWalls = false;
    Vector2 Scroll{0};
    /// Set when Lighting is Baked.
    const Texture* Lightmap = nullptr;
    Vector4 LightmapScaleOffset{1, 1, 0, 0};
};

/// What one camera sees in one frame, in the order in which it is cheapest and right to draw. It needs no graphics
/// card. Renderers add to it; a painter reads it.
class DrawQueue {
public:
    /// Clockwise as seen from the front, in the world.
    using Quad = std::array<Vertex, 4>;

    struct Draw {
        Look Style;
        /// Null for loose quads.
        const Mesh* Geometry = nullptr;
        /// A range of the mesh's indices, or of Quads().
        size_t First = 0, Count = 0;
        /// In Matrices(): the mesh's placement, or the first of its bones'.
        size_t FirstMatrix = 0;
        const Outline* Rim = nullptr;
        float Distance = 0;
    };

    /// Replaces the contents with what the camera sees of the stage.
    void Collect(const Camera& camera, const Stage& stage);

    // For renderers.

    Vector3 Eye() const { return _eye; }
    Quaternion ViewRotation() const { return _viewRotation; }
    /// False when it lies outside the view, or is too small to cover a pixel.
    bool Sees(const Bounds& bounds) const;
    /// Null when there is none.
    const Texture* Lightmap(int index) const;
    void AddMatrix(const Matrix& matrix) { _matrices.push_back(matrix); }
    void AddMesh(Draw draw, const Bounds& bounds);
    /// Starts a group of quads, which is sorted as a whole by the distance of `center`.
    void BeginQuads(const Look& look, Vector3 center);
    void AddQuad(const Quad& quad);
    /// A rectangle around `center` that shows a sprite, or the whole texture for none. The axes are half its sides.
    void AddSprite(const Sprite* sprite, Vector3 center, Vector3 right, Vector3 up, Color tint);

    // For the painter. Neighbouring groups of quads that look alike have become one draw.

    /// Near to far within each kind of shading, so that hidden pixels are never shaded.
    std::span<const Draw> Solid() const { return std::span(_draws).first(_solidCount); }
    /// Far to near.
    std::span<const Draw> Blended() const { return std::span(_draws).subspan(_solidCount); }
    const std::vector<Matrix>& Matrices() const { return _matrices; }
    const std::vector<Quad>& Quads() const { return _quads; }
    /// The height of a pixel at a depth of one metre.
    float PixelSize() const { return _pixelSize; }
    /// The corners of a rectangle around all that is drawn, where the whole view runs from (0, 0) to (1, 1), y up.
    std::pair<Vector2, Vector2> CoveredViewport() const;

private:
    void Sort();
    void MergeQuads();

    const Stage* _stage = nullptr;
    Vector3 _eye;
    Quaternion _viewRotation;
    float _pixelSize = 0;
    /// Facing inwards.
    std::array<Vector4, 6> _planes;
    Matrix _viewProjection;

    /// Around the meshes.
    Bounds _bounds;
    std::vector<Draw> _draws;
    size_t _solidCount = 0;
    std::vector<Matrix> _matrices;
    std::vector<Quad> _unsortedQuads;
    std::vector<Quad> _quads;
};

}  // namespace tarnwick::render
