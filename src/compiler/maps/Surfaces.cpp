/*
 * Works out which parts of the solids' faces can be seen, and turns faces into triangles.
 * VisibleFaces takes each painted face that some viewpoint can see from the front, has ShownPieces
 * cut away what opaque solids hide, and gathers the pieces by MergeKey so that Merge can join them
 * across solids. All cutting goes through Without, which keeps pieces convex; Merge and AddFace
 * rely on that. Precedence between flush faces rests on addresses within the vector of solids.
 */
#include "compiler/maps/Surfaces.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "compiler/maps/SolidTree.h"

namespace tarnwick::compiler::maps {

namespace {

/// The hidden square metres that a trim must save for each piece that it adds.
constexpr float kAreaPerPiece = 3;
// The difference in square metres up to which two areas count as equal.
constexpr float kNegligible = 1e-3f;

using Pieces = std::vector<Polygon>;

/// Takes from the pieces what lies behind every plane of the solid, but for one that they lie in themselves.
Pieces Without(const Pieces& pieces, const Plane& plane, const Solid& solid) {
    // A 4 x 4 m piece with a 2 x 2 m solid set against its middle comes back as four pieces, one
    // for each side plane of the solid.
    Pieces left;
    for (const Polygon& piece : pieces) {
        Pieces outside;
        Polygon inside = piece;
        for (const Face& face : solid.Faces) {
            if (inside.empty()) break;
            // The piece lies in this plane, so a cut by it would find nothing clearly behind and
            // the solid would seem to hide nothing.
            if (face.Plane.Matches(plane) || face.Plane.Matches(plane.Flipped())) continue;
            // The part in front is set aside before `inside` shrinks, so the parts never overlap.
            if (Polygon part = Behind(inside, face.Plane.Flipped()); !part.empty()) outside.push_back(std::move(part));
            inside = Behind(inside, face.Plane);
        }
        // The solid misses the piece, so it stays whole and the cuts made on the way are dropped.
        if (inside.empty()) {
            left.push_back(piece);
        } else {
            std::ranges::move(outside, std::back_inserter(left));
        }
    }
    return left;
}

float TotalArea(const Pieces& pieces) {
    float area = 0;
    for (const Polygon& piece : pieces) area += Area(piece);
    return area;
}

// Needs at least one point. Points along a straight side are left out, so joined rectangles come
// back with four corners.
Polygon ConvexHull(const Polygon& points, const Plane& plane) {
    // Walks round by always taking the point that has no other to its outer side.
    const Vector3 skew = plane.Axes().first + plane.Axes().second * 0.37f;
    Polygon hull{std::ranges::min(points, {}, [&](Vector3 point) { return glm::dot(point, skew); })};
    // The limit on corners ends the walk even if rounding keeps it from meeting its start.
    while (hull.size() <= points.size()) {
        Vector3 edge;
        for (const Vector3& point : points) {
            const Vector3 other = point - hull.back();
            const float longest = std::max(glm::length(edge), glm::length(other));
            const float turn = glm::dot(glm::cross(edge, other), plane.Normal);
            // Divided by the longer length, the turn is the distance of the shorter one's end from
            // the other's line. Of points in line the farthest wins.
            const bool isInLine = std::abs(turn) <= kOnPlane * longest;
            if (isInLine ? glm::length(other) > glm::length(edge) : turn < 0) edge = other;
        }
        if (glm::distance(hull.back() + edge, hull.front()) < 2 * kOnPlane) break;
        hull.push_back(hull.back() + edge);
    }
    return hull;
}

/// The union of two polygons that do not overlap, when it is convex.
std::optional<Polygon> Joined(const Polygon& a, const Polygon& b, const Plane& plane) {
    if (!ExtentOf(a).Grown(kOnPlane).Touches(ExtentOf(b))) return std::nullopt;
    Polygon points = a;
    points.insert(points.end(), b.begin(), b.end());
    Polygon hull = ConvexHull(points, plane);
    // A gap or a notch makes the hull larger than the two together. Two 1 x 2 m pieces side by
    // side have a hull of 4 square metres and join; slide one by 1 m along the other and the hull
    // is 5, so they do not.
    if (std::abs(Area(hull) - Area(a) - Area(b)) > kNegligible) return std::nullopt;
    return hull;
}

// Joins pairs until a whole pass joins none, as a grown piece may fit a neighbour that it did not
// fit before.
void Merge(Pieces& pieces, const Plane& plane) {
    for (size_t before = 0; before != pieces.size();) {
        before = pieces.size();
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Going backwards, an erase shifts only pieces that have already been tried against
            // this one.
            for (size_t j = pieces.size(); --j > i;) {
                if (auto joined = Joined(pieces[i], pieces[j], plane)) {
                    pieces[i] = std::move(*joined);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                }
            }
        }
    }
}

bool HasFaceIn(const Solid& solid, const Plane& plane) {
    return std::ranges::any_of(solid.Faces, [&](const Face& face) { return face.Plane.Matches(plane); });
}

Pieces ShownPieces(const Solid& solid, const Face& face, const SolidTree& opaque) {
    Pieces pieces{face.Outline};
    std::vector<const Solid*> covers;
    // The margin also finds solids that merely touch the face.
    for (const Solid* other : opaque.Near(ExtentOf(face.Outline).Grown(kOnPlane))) {
        if (!HasFaceIn(*other, face.Plane)) {
            // Flush solids compete by order: a later one cuts this face, while an earlier one and
            // the solid itself leave it alone.
            covers.push_back(other);
        } else if (other > &solid) {
            pieces = Without(pieces, face.Plane, *other);
        }
    }

    // The largest covers first, as they are the ones worth a trim.
    std::ranges::stable_sort(covers, std::greater(),
                             [](const Solid* cover) { return glm::length(cover->Bounds.Size()); });
    Pieces shown;
    for (const Polygon& piece : pieces) {
        // `exposed` takes every trim and tells whether anything shows at all; `kept` takes only
        // the trims that pay. So a piece hidden by several covers together goes, even if no single
        // trim was worth it.
        Pieces kept{piece}, exposed{piece};
        for (const Solid* cover : covers) {
            exposed = Without(exposed, face.Plane, *cover);
            Pieces trimmed = Without(kept, face.Plane, *cover);
            const float added = static_cast<float>(trimmed.size()) - static_cast<float>(kept.size());
            // Four pieces for one add three, so the trim must hide 9 square metres. A cover over
            // one half adds none and is always taken.
            if (TotalArea(kept) - TotalArea(trimmed) >= added * kAreaPerPiece) kept = std::move(trimmed);
        }
        if (!exposed.empty()) std::ranges::move(kept, std::back_inserter(shown));
    }
    return shown;
}

// Measures from the plane to the farthest corner of the box. For a floor at y = 5 and viewpoints
// from y = 0 to 4 that is -3 + 2 = -1, so no eye sees its front.
bool FacesAny(const Plane& plane, const Extent& viewpoints) {
    return plane.Distance(viewpoints.Centre()) + glm::dot(glm::abs(plane.Normal), viewpoints.Size() / 2.0f) > 0;
}

/// Equal for faces that can be drawn as one: textures repeat, so whole tiles of offset make no difference.
auto MergeKey(const Face& face) {
    constexpr float kSteps = 512;
    const auto rounded = [](Vector3 v) {
        return std::array{Round(v.x * kSteps), Round(v.y * kSteps), Round(v.z * kSteps)};
    };
    // The mask works because the step count is a power of two: offsets of 1.25, 0.25 and -0.75 all
    // give 128.
    const auto phase = [](float offset) { return Round(offset * kSteps) & (static_cast<int>(kSteps) - 1); };
    const Finish& finish = face.Finish;
    return std::tuple(finish.Paint, rounded(face.Plane.Normal), Round(face.Plane.Offset * kSteps), rounded(finish.U),
                      rounded(finish.V), phase(finish.U.w), phase(finish.V.w));
}

}  // namespace

std::vector<Face> VisibleFaces(const std::vector<Solid>& solids, const Extent& viewpoints) {
    const SolidTree opaque(solids, &Solid::IsOpaque);
    std::map<decltype(MergeKey(Face{})), std::pair<const Face*, Pieces>> groups;
    for (const Solid& solid : solids) {
        for (const Face& face : solid.Faces) {
            if (face.Finish.Paint == Finish::kUndrawn || !FacesAny(face.Plane, viewpoints)) continue;
            auto& [model, pieces] = groups[MergeKey(face)];
            // Any face of the group will do as the model, since the key makes their planes and
            // finishes agree.
            model = &face;
            std::ranges::move(ShownPieces(solid, face, opaque), std::back_inserter(pieces));
        }
    }

    std::vector<Face> faces;
    for (auto& [key, group] : groups) {
        auto& [model, pieces] = group;
        Merge(pieces, model->Plane);
        for (Polygon& piece : pieces) {
            // The hull of a sliver can have fewer than three corners.
            if (piece.size() >= 3) faces.push_back({model->Plane, model->Finish, std::move(piece)});
        }
    }
    return faces;
}

void AddFace(render::Mesh& mesh, const Face& face, float overlap,
             const std::function<void(render::Vertex& vertex, Vector3 point)>& finish) {
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    const auto count = static_cast<std::uint32_t>(face.Outline.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const Vector3 point = face.Outline[i];
        // The two unit vectors point away from the neighbouring corners. At a right angle an
        // overlap of 0.01 moves the corner 0.01 along each edge.
        const Vector3 outward = Normalized(point - face.Outline[(i + 1) % count]) +
                                Normalized(point - face.Outline[(i + count - 1) % count]);
        render::Vertex vertex{.Position = point + outward * overlap,
                              .Normal = face.Plane.Normal,
                              .Uv = face.Finish.At(point),
                              .Layer = static_cast<std::uint16_t>(face.Finish.Paint)};
        finish(vertex, point);
        mesh.Vertices.push_back(vertex);
        // From the third corner on, each one closes a triangle with the first and the one before:
        // four corners from vertex 8 give 8, 9, 10 and 8, 10, 11.
        if (i >= 2) mesh.Indices.insert(mesh.Indices.end(), {first, first + i - 1, first + i});
    }
}

}  // namespace tarnwick::compiler::maps
