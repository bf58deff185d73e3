/*
 * Describes convex solids by outward planes and derives the outline of each face and the bounds
 * from them. After faces are added, Close must run before Transform, Contains, Corners or
 * Subtract, which read those results. Outlines run counter-clockwise seen from outside, and points
 * within kOnPlane of a plane count as lying on it.
 */
#include "compiler/maps/Solid.h"

#include <algorithm>

namespace tarnwick::compiler::maps {

namespace {

constexpr float kParallel = 0.99999f;
constexpr size_t kLeastFaces = 4;

Polygon SquareAcross(const Plane& plane, const Extent& around) {
    const auto [u, v] = plane.Axes();
    const Vector3 centre = around.Centre() - plane.Normal * plane.Distance(around.Centre());
    const float reach = glm::length(around.Size());
    return {centre - (u + v) * reach, centre + (u - v) * reach, centre + (u + v) * reach, centre - (u - v) * reach};
}

}  // namespace

Plane Plane::Through(Vector3 point, Vector3 normal) {
    normal = glm::normalize(normal);
    return {normal, glm::dot(normal, point)};
}

bool Plane::Matches(const Plane& other) const {
    return glm::dot(Normal, other.Normal) > kParallel && std::abs(Offset - other.Offset) < kOnPlane;
}

std::pair<Vector3, Vector3> Plane::Axes() const {
    // The cross product with up vanishes for a level plane, which gets a fixed axis instead. On a
    // wall the second axis points down.
    const Vector3 across = std::abs(Normal.y) > kParallel ? kRight : glm::normalize(glm::cross(Normal, kUp));
    return {across, glm::cross(Normal, across)};
}

float Area(const Polygon& polygon) {
    Vector3 twice;
    for (size_t i = 2; i < polygon.size(); ++i)
        twice += glm::cross(polygon[i - 1] - polygon[0], polygon[i] - polygon[0]);
    return glm::length(twice) / 2;
}

Extent ExtentOf(const Polygon& polygon) {
    Extent extent;
    for (const Vector3& point : polygon) extent.Add(point);
    return extent;
}

Polygon Behind(const Polygon& polygon, const Plane& plane) {
    // A polygon that lies in the plane counts as outside, so a face that another plane merely
    // touches vanishes.
    if (std::ranges::none_of(polygon, [&](Vector3 point) { return plane.Distance(point) < -kOnPlane; })) return {};
    Polygon part;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector3 from = polygon[i], to = polygon[(i + 1) % polygon.size()];
        const float a = plane.Distance(from), b = plane.Distance(to);
        if (a <= kOnPlane) part.push_back(from);
        // Points on the plane are kept as they are, and an edge is cut only if its ends are
        // clearly on different sides. Distances of -1 and 3 cut it a quarter of the way along.
        if (std::min(a, b) < -kOnPlane && std::max(a, b) > kOnPlane) part.push_back(from + (to - from) * (a / (a - b)));
    }
    return part;
}

bool Solid::Close(const Extent& around) {
    // Of two matching planes, each would clip the other's face away. The earlier face stays, with
    // its finish, and going backwards keeps the remaining indices right.
    for (size_t i = Faces.size(); i-- > 0;) {
        const auto face = Faces.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::any_of(Faces.begin(), face, [&](const Face& other) { return other.Plane.Matches(face->Plane); })) {
            Faces.erase(face);
        }
    }
    Extent bounds;
    for (Face& face : Faces) {
        face.Outline = SquareAcross(face.Plane, around);
        for (const Face& other : Faces) {
            if (&other != &face) face.Outline = Behind(face.Outline, other.Plane);
        }
        bounds.Add(ExtentOf(face.Outline));
    }
    Bounds = bounds;
    std::erase_if(Faces, [](const Face& face) { return face.Outline.size() < 3; });
    return Faces.size() >= kLeastFaces;
}

void Solid::Transform(const Matrix& matrix) {
    // The inverse transpose keeps normals square to their faces under uneven scaling, and keeps
    // the product of a texture axis and a point unchanged.
    const Matrix dual = glm::transpose(glm::inverse(matrix));
    const bool isMirrored = glm::determinant(matrix) < 0;
    Bounds = {};
    for (Face& face : Faces) {
        for (Vector3& point : face.Outline) point = matrix * Vector4(point, 1);
        // A mirror turns the winding round, and this restores it.
        if (isMirrored) std::ranges::reverse(face.Outline);
        face.Plane = Plane::Through(face.Outline[0], dual * Vector4(face.Plane.Normal, 0));
        face.Finish.U = dual * face.Finish.U;
        face.Finish.V = dual * face.Finish.V;
        Bounds.Add(ExtentOf(face.Outline));
    }
}

bool Solid::Contains(Vector3 point, float margin) const {
    // The bounds cut off the spikes that a margin adds at sharp edges, and they alone decide when
    // there are no faces.
    return Bounds.Grown(margin).Contains(point) &&
           std::ranges::all_of(Faces, [&](const Face& face) { return face.Plane.Distance(point) <= margin; });
}

bool Solid::IsAlignedBox() const {
    // This is enough for a closed solid: matching planes are merged, so aligned faces can enclose
    // a volume only as a box.
    return std::ranges::all_of(Faces, [](const Face& face) {
        const Vector3 normal = glm::abs(face.Plane.Normal);
        return std::max({normal.x, normal.y, normal.z}) > kParallel;
    });
}

std::vector<Vector3> Solid::Corners() const {
    std::vector<Vector3> corners;
    for (const Face& face : Faces) {
        for (const Vector3& point : face.Outline) {
            const auto isSame = [&](Vector3 corner) { return glm::distance(corner, point) < kOnPlane; };
            if (std::ranges::none_of(corners, isSame)) corners.push_back(point);
        }
    }
    return corners;
}

std::vector<Solid> Subtract(const Solid& solid, const Solid& hole) {
    // The bounds are shrunk so that a hole that only touches the solid leaves it whole.
    if (!solid.Bounds.Grown(-kOnPlane).Touches(hole.Bounds)) return {solid};
    std::vector<Solid> pieces;
    Solid rest = solid;
    for (const Face& face : hole.Faces) {
        // Each face of the hole splits off what lies outside it and passes on the rest, so the
        // pieces do not overlap. A window through a wall gives four, as its front and back split
        // nothing off. Cut faces take the hole's finish.
        Solid piece = rest;
        piece.Faces.push_back({face.Plane.Flipped(), face.Finish});
        if (piece.Close(solid.Bounds)) pieces.push_back(std::move(piece));
        rest.Faces.push_back(face);
        // With nothing left inside, the hole misses the solid after all, and the pieces so far are
        // dropped for the whole. A hole around the entire solid gives no pieces.
        if (!rest.Close(solid.Bounds)) return {solid};
    }
    return pieces;
}

}  // namespace tarnwick::compiler::maps
