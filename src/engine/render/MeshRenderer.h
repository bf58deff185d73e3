#pragma once

#include <optional>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace tarnwick::render {

struct Look;

/// A coloured rim around a mesh.
struct Outline {
    Color Tint;
    /// In metres.
    float Width = 0.05f;
    bool IsSeenThroughWalls = false;
};

/// Draws a mesh at its node: `<MeshRenderer Mesh="crate" Tint="#FC0"/>`. A `<Material .../>` element inside it
/// replaces the mesh's own materials.
///
/// Each bone of a mesh is the first node of that name at or below this node, inactive ones included, looked up once.
/// What follows an inactive bone is hidden.
class MeshRenderer : public Renderer {
public:
    const assets::Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(assets::Ref<Mesh> mesh);
    /// True when its mesh follows bones.
    bool IsSkinned() const { return _mesh && !_mesh->Bones.empty(); }
    /// In the world, as it is posed now.
    Bounds WorldBounds() const;

    /// Replaces the material of every part.
    std::optional<Material> Surface;
    /// Replaces the texture of every part, for this renderer alone; authored as `Texture`. Null shows the material's.
    assets::Ref<Texture> MainTexture;
    /// Multiplies the materials' own. With an alpha under 1, opaque parts turn transparent.
    Color Tint;
    std::optional<Outline> Rim;

    /// An index into Stage::Lightmaps, for baked materials.
    int LightmapIndex = 0;
    /// Lightmap coordinates are multiplied by xy, then moved by zw.
    Vector4 LightmapScaleOffset{1, 1, 0, 0};

    void Submit(DrawQueue& queue) const override;

protected:
    void Describe(FieldTable& fields) override;

private:
    const std::vector<Handle<Node>>& Bones() const;
    Look LookOf(const Material& material, const DrawQueue& queue) const;

    assets::Ref<Mesh> _mesh;
    mutable std::vector<Handle<Node>> _bones;
};

}  // namespace tarnwick::render
