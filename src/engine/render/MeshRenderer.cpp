#include "engine/render/MeshRenderer.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(MeshRenderer);

void MeshRenderer::SetMesh(assets::Ref<Mesh> mesh) {
    _mesh = std::move(mesh);
    _bones.clear();
}

const std::vector<Handle<Node>>& MeshRenderer::Bones() const {
    if (_bones.size() != _mesh->Bones.size()) {
        _bones.resize(_mesh->Bones.size());
        GetNode().Walk(Include::Inactive, [this](Node& node) {
            for (size_t i = 0; i < _bones.size(); ++i) {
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

void MeshRenderer::Submit(DrawQueue&) const {}

void MeshRenderer::Describe(FieldTable& fields) {
    std::vector<Material> materials;
    fields("Mesh", _mesh);
    fields("Material", materials);
    fields("Texture", MainTexture);
    fields("Tint", Tint);
    fields("LightmapIndex", LightmapIndex);
    fields("LightmapScaleOffset", LightmapScaleOffset);
    if (!materials.empty()) Surface = materials.back();
}

}  // namespace tarnwick::render
