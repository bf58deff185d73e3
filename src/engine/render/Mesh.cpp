/*
 * Builds meshes, measures them and checks them. Quads and boxes append vertices and indices, and
 * EndPart then closes the run of new indices under one material, so geometry has to be added
 * before the part that it belongs to is ended. PieceBounds keeps its result, which is why the mesh
 * must be complete before the first call.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Error.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

void Material::Describe(FieldTable& fields) {
    fields("Texture", MainTexture.Target);
    fields("Tint", Tint);
    fields("Lighting", Lighting);
    fields("Blending", Blending);
    fields("DoubleSided", IsDoubleSided);
    fields("Scroll", Scroll);
}

Bounds Bounds::Transformed(const Matrix& matrix) const {
    // The extremes of an empty box would overflow to infinity in Size().
    if (IsEmpty()) return {};
    const Vector3 center = matrix * Vector4(Center(), 1);
    const Vector3 half = Size() / 2.0f;
    // Each axis of the box adds the absolute reach of its half side, which covers all eight
    // corners without visiting them. Half sides of (1, 2, 0), turned by 90 degrees about z, reach
    // (2, 1, 0).
    const Vector3 reach = glm::abs(matrix[0]) * half.x + glm::abs(matrix[1]) * half.y + glm::abs(matrix[2]) * half.z;
    return {center - reach, center + reach};
}

void Mesh::AddQuad(const std::array<Vertex, 4>& corners) {
    const auto first = static_cast<std::uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), corners.begin(), corners.end());
    // Two triangles that share the diagonal from 0 to 2 and keep the winding of the corners. After
    // 4 earlier vertices the indices are 4, 5, 6, 4, 6, 7.
    for (const std::uint32_t corner : {0, 1, 2, 0, 2, 3}) Indices.push_back(first + corner);
}

void Mesh::AddBox(Vector3 center, Vector3 size, Vertex style) {
    constexpr std::array<Vector2, 4> kClockwiseUvs{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
    for (const Vector3& normal : {kRight, -kRight, kUp, -kUp, kForward, -kForward}) {
        // The top and bottom need another axis, as the cross product of two parallel vectors is
        // zero.
        const Vector3 up = normal.y == 0 ? kUp : kForward;
        const Vector3 right = glm::cross(normal, up);
        std::array<Vertex, 4> corners;
        for (size_t i = 0; i < corners.size(); ++i) {
            style.Uv = kClockwiseUvs[i];
            style.Normal = normal;
            style.Position = center + size * (normal / 2.0f + right * (style.Uv.x - 0.5f) + up * (0.5f - style.Uv.y));
            corners[i] = style;
        }
        AddQuad(corners);
    }
}

void Mesh::EndPart(Material surface) {
    // Parts follow each other without gaps: after one that starts at 12 with 24 indices, the next
    // starts at 36. With nothing added since, no part is made.
    const std::uint32_t first = Parts.empty() ? 0 : Parts.back().FirstIndex + Parts.back().IndexCount;
    const auto count = static_cast<std::uint32_t>(Indices.size()) - first;
    if (count > 0) Parts.push_back({std::move(surface), first, count});
}

Bounds Mesh::GetBounds() const {
    Bounds bounds;
    for (const Vertex& vertex : Vertices) bounds.Add(vertex.Position);
    return bounds;
}

const std::vector<Bounds>& Mesh::PieceBounds() const {
    if (!_pieceBounds.empty()) return _pieceBounds;
    if (Bones.empty()) {
        for (const Part& part : Parts) {
            Bounds& bounds = _pieceBounds.emplace_back();
            for (size_t i = 0; i < part.IndexCount; ++i) bounds.Add(Vertices[Indices[part.FirstIndex + i]].Position);
        }
    } else {
        _pieceBounds.resize(Bones.size());
        // A bone without vertices keeps an empty box, which stays empty when transformed.
        for (const Vertex& vertex : Vertices) _pieceBounds[vertex.Bone].Add(vertex.Position);
    }
    return _pieceBounds;
}

void Mesh::Validate() const {
    const auto require = [](bool holds, std::string_view what) {
        if (!holds) throw Error("A mesh's {} out of range", what);
    };
    require(Bones.size() <= kMostBones, "count of bones is");
    // A mesh without bones may only use bone 0, the default.
    for (const Vertex& vertex : Vertices) require(vertex.Bone < std::max<size_t>(Bones.size(), 1), "bone is");
    for (const std::uint32_t index : Indices) require(index < Vertices.size(), "index is");
    // Widened to size_t, since a sum of two 32-bit numbers could wrap around and pass.
    for (const Part& part : Parts) require(size_t{part.FirstIndex} + part.IndexCount <= Indices.size(), "part is");
}

}  // namespace tarnwick::render
