/*
 * Turns a mesh at a node into draws for a DrawQueue. Submit first adds the matrices, one for each
 * bone or a single one for the node, and then one draw for each part in view, all pointing at the
 * first of those matrices. LookOf mixes the part's material with the renderer's own settings. The
 * nodes that bones follow are looked up on first use and kept until SetMesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawQueue.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(MeshRenderer);

void MeshRenderer::SetMesh(assets::Ref<Mesh> mesh) {
    _mesh = std::move(mesh);
    // Bones() looks again only when the count differs, so another mesh with as many bones would
    // keep the old nodes.
    _bones.clear();
}

const std::vector<Handle<Node>>& MeshRenderer::Bones() const {
    if (_bones.size() != _mesh->Bones.size()) {
        _bones.resize(_mesh->Bones.size());
        GetNode().Walk(Include::Inactive, [this](Node& node) {
            for (size_t i = 0; i < _bones.size(); ++i) {
                // The first match wins. A name that is not found leaves its handle null, and the
                // callers skip it.
                if (!_bones[i] && node.Name == _mesh->Bones[i]) _bones[i] = node;
            }
        });
    }
    return _bones;
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds bounds;
    if (!_mesh) return bounds;
    for (const Vertex& vertex : _mesh->Vertices) {
        const Node* node = IsSkinned() ? Bones()[vertex.Bone].Get() : &GetNode();
        if (node) bounds.Add(node->TransformPoint(vertex.Position));
    }
    return bounds;
}

void MeshRenderer::Submit(DrawQueue& queue) const {
    if (!_mesh || Tint.A <= 0) return;
    const std::vector<Bounds>& pieces = _mesh->PieceBounds();
    const size_t firstMatrix = queue.Matrices().size();

    Bounds posed;
    for (size_t i = 0; i < _mesh->Bones.size(); ++i) {
        const Node* bone = Bones()[i].Get();
        const bool shows = bone && bone->IsActiveInHierarchy();
        // A zero matrix collapses the bone's vertices into one point, so nothing of them shows. It
        // cannot be left out, because vertices find their matrix by the bone's index.
        queue.AddMatrix(shows ? bone->WorldMatrix() : Matrix(0));
        if (shows) posed.Add(pieces[i].Transformed(bone->WorldMatrix()));
    }
    if (!IsSkinned()) queue.AddMatrix(GetNode().WorldMatrix());

    for (size_t i = 0; i < _mesh->Parts.size(); ++i) {
        // Parts of a skinned mesh share one box around all bones that show, as PieceBounds() then
        // holds boxes of bones, not of parts.
        const Bounds bounds = IsSkinned() ? posed : pieces[i].Transformed(GetNode().WorldMatrix());
        if (!queue.Sees(bounds)) continue;
        const Mesh::Part& part = _mesh->Parts[i];
        queue.AddMesh({.Style = LookOf(Surface ? *Surface : part.Surface, queue),
                       .Geometry = _mesh.get(),
                       .First = part.FirstIndex,
                       .Count = part.IndexCount,
                       .FirstMatrix = firstMatrix,
                       .Rim = Rim ? &*Rim : nullptr},
                      bounds);
    }
}

Look MeshRenderer::LookOf(const Material& material, const DrawQueue& queue) const {
    Look look(material);
    if (MainTexture) look.Picture = MainTexture.get();
    look.Tint = look.Tint * Tint;
    // Only the renderer's own alpha counts here. A Cutout material turns Transparent too, while an
    // Additive one stays as it is.
    if (Tint.A < 1 && !look.IsBlended()) look.Blending = Blend::Transparent;
    if (look.Lighting == Shading::Baked) {
        look.Lightmap = queue.Lightmap(LightmapIndex);
        look.LightmapScaleOffset = LightmapScaleOffset;
        if (!look.Lightmap) look.Lighting = Shading::Lit;
    }
    return look;
}

void MeshRenderer::Describe(FieldTable& fields) {
    std::vector<Material> materials;
    fields("Mesh", _mesh);
    fields("Material", materials);
    fields("Texture", MainTexture);
    fields("Tint", Tint);
    fields("LightmapIndex", LightmapIndex);
    fields("LightmapScaleOffset", LightmapScaleOffset);
    // The last material element wins. Without one, Surface keeps its value.
    if (!materials.empty()) Surface = materials.back();
}

}  // namespace tarnwick::render
