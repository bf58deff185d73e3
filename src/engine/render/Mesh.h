#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/Texture.h"

namespace tarnwick {
class FieldTable;
}

namespace tarnwick::render {

/// How the product of texture, vertex colour and tint is lit.
/// - Lit: by the environment's sun and ambient light.
/// - Baked: by the renderer's lightmap, as `rgb * 2 + sun * max(N.L, 0) * sharpened(a)`. So rgb holds half of the
///   light from sky, bounces and lamps, and alpha how much of the texel the sun reaches. Without one it is Lit.
TARNWICK_ENUM(Shading, Lit, Baked, Unlit);
/// Cutout drops pixels under half alpha. The last two are drawn afterwards, far to near, and write no depth.
TARNWICK_ENUM(Blend, Opaque, Cutout, Transparent, Additive);

/// How a surface looks. It is a plain value: whoever holds one has a copy of their own.
struct Material {
    /// None is white.
    assets::Link<Texture> MainTexture;
    Color Tint;
    Shading Lighting = Shading::Lit;
    Blend Blending = Blend::Opaque;
    bool IsDoubleSided = false;
    /// How far the texture slides in a second.
    Vector2 Scroll{0};

    /// Authored as Texture, Tint, Lighting, Blending, DoubleSided and Scroll.
    void Describe(FieldTable& fields);
    void Serialize(assets::Archive& archive) {
        archive(MainTexture, Tint, Lighting, Blending, IsDoubleSided, Scroll);
        archive.Require(IsDefined(Lighting) && IsDefined(Blending), "a material");
    }
};

/// A box along the axes. It starts empty.
struct Bounds {
    Vector3 Min{std::numeric_limits<float>::max()};
    Vector3 Max{std::numeric_limits<float>::lowest()};

    bool IsEmpty() const { return Min.x > Max.x; }
    Vector3 Center() const { return (Min + Max) / 2.0f; }
    Vector3 Size() const { return Max - Min; }
    void Add(Vector3 point) { Min = glm::min(Min, point), Max = glm::max(Max, point); }
    void Add(const Bounds& other) { Min = glm::min(Min, other.Min), Max = glm::max(Max, other.Max); }
    /// The smallest that holds this one after the transformation.
    Bounds Transformed(const Matrix& matrix) const;
};

struct Vertex {
    /// In a mesh with bones, this and the normal are in the space of the vertex's bone.
    Vector3 Position;
    Vector3 Normal = kUp;
    Vector2 Uv;
    Vector2 LightmapUv;
    Pixel Tint = kWhitePixel;
    /// Of a texture with layers.
    std::uint16_t Layer = 0;
    /// An index into Mesh::Bones.
    std::uint8_t Bone = 0;
    /// From 0, lit as the material says, to 255, at full brightness in any light.
    std::uint8_t Glow = 0;
};

/// Triangles, clockwise as seen from the front. It must not change once it has been drawn.
struct Mesh : assets::Asset, Tracked {
    static constexpr std::string_view Kind = "mesh";
    static constexpr size_t kMostBones = 24;

    /// A run of indices with one material: one draw, and culled by itself.
    struct Part {
        Material Surface;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;

        void Serialize(assets::Archive& archive) { archive(Surface, FirstIndex, IndexCount); }
    };

    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::vector<Part> Parts;
    /// The names of the nodes that its vertices follow rigidly, so that a whole figure is one draw. Empty for a mesh
    /// that follows the renderer's own node.
    std::vector<std::string> Bones;

    /// Four corners, clockwise as seen from the front.
    void AddQuad(const std::array<Vertex, 4>& corners);
    /// Each face shows the whole texture; `style` gives the tint, layer and bone.
    void AddBox(Vector3 center, Vector3 size, Vertex style = {});
    /// Makes a part of the triangles that were added since the last one.
    void EndPart(Material surface);
    /// Of the vertices as they are stored, whatever their bones.
    Bounds GetBounds() const;
    /// Of each bone's vertices or, without bones, of each part. Measured once.
    const std::vector<Bounds>& PieceBounds() const;

    /// Throws for an index out of range.
    void Validate() const;
    void Serialize(assets::Archive& archive) {
        archive(Vertices, Indices, Parts, Bones);
        Validate();
    }

private:
    mutable std::vector<Bounds> _pieceBounds;
};

}  // namespace tarnwick::render
