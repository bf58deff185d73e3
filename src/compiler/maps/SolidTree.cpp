/*
 * Builds a tree of bounding boxes over chosen solids and walks it to answer ray, point and overlap
 * queries. The constructor gathers pointers to the solids, and Grow halves that list until each
 * leaf holds one. The queries go through Search, which takes a test for boxes and a visitor for
 * leaves; for rays, Trace adds the exact test in Enter. The tree points into the caller's vector,
 * which must not be resized or freed while the tree is in use.
 */
#include "compiler/maps/SolidTree.h"

#include <algorithm>

namespace tarnwick::compiler::maps {

namespace {

// The chance that a random line meets a box grows with its surface, so this weighs the cost of a
// branch.
float HalfSurface(const Extent& extent) {
    const Vector3 size = extent.Size();
    return size.x * size.y + size.y * size.z + size.z * size.x;
}

// The sum of the two bounds is twice the centre, which orders just as well. Ties go by address, so
// that sorting by the same axis again restores the very order in which Grow weighed its split.
void SortAlong(int axis, const Solid** first, const Solid** last) {
    std::sort(first, last, [axis](const Solid* a, const Solid* b) {
        return std::pair(a->Bounds.Min[axis] + a->Bounds.Max[axis], a) <
               std::pair(b->Bounds.Min[axis] + b->Bounds.Max[axis], b);
    });
}

// Narrows the ray to the stretch behind all planes. For a box from x = 0 to 1 and a ray from x =
// -2 along +x, the near plane gives an entry of 2 and the far one an end of 3, so it hits at 2.
std::optional<SolidTree::Hit> Enter(const Solid& solid, Vector3 origin, Vector3 direction, float length) {
    SolidTree::Hit hit;
    for (const Face& face : solid.Faces) {
        const float height = face.Plane.Distance(origin), climb = glm::dot(face.Plane.Normal, direction);
        if (height > 0) {
            if (climb >= 0) return std::nullopt;
            if (const float entry = -height / climb; entry > hit.Distance) hit = {entry, &face};
        } else if (climb > 0) {
            length = std::min(length, -height / climb);
        }
        if (hit.Distance > length) return std::nullopt;
    }
    // No face means that the origin was in front of no plane, so the ray began inside.
    return hit.Face ? std::optional(hit) : std::nullopt;
}

}  // namespace

SolidTree::SolidTree(const std::vector<Solid>& solids, bool Solid::* property) {
    std::vector<const Solid*> chosen;
    for (const Solid& solid : solids) {
        if (solid.*property) chosen.push_back(&solid);
    }
    // Grow needs at least one solid; with no branches, a search visits nothing.
    if (!chosen.empty()) Grow(chosen.data(), chosen.data() + chosen.size());
}

void SolidTree::Grow(const Solid** first, const Solid** last) {
    // The recursion can move the vector's storage, so `branch` is used only before it, and the
    // index after it.
    const size_t index = _branches.size(), count = last - first;
    Branch& branch = _branches.emplace_back();
    std::for_each(first, last, [&](const Solid* solid) { branch.Bounds.Add(solid->Bounds); });
    if (count == 1) {
        branch.Leaf = *first;
    } else {
        // The split whose halves a random ray is least likely to enter.
        float leastCost = std::numeric_limits<float>::max();
        int bestAxis = 0;
        size_t bestCount = 1;
        std::vector<float> costFrom(count);
        for (int axis = 0; axis < 3; ++axis) {
            SortAlong(axis, first, last);
            Extent left, right;
            for (size_t i = count; i-- > 1;) {
                right.Add(first[i]->Bounds);
                costFrom[i] = HalfSurface(right) * static_cast<float>(count - i);
            }
            for (size_t i = 1; i < count; ++i) {
                left.Add(first[i - 1]->Bounds);
                const float cost = HalfSurface(left) * static_cast<float>(i) + costFrom[i];
                if (cost < leastCost) leastCost = cost, bestAxis = axis, bestCount = i;
            }
        }
        SortAlong(bestAxis, first, last);
        Grow(first, first + bestCount);
        Grow(first + bestCount, last);
    }
    // The whole subtree has been added by now. Two solids give a root with Skip 3 and leaves with
    // Skip 2 and 3.
    _branches[index].Skip = _branches.size();
}

template <class Test, class Visit>
void SolidTree::Search(Test touches, Visit isDone) const {
    const Branch* const branches = _branches.data();
    for (size_t i = 0, end = _branches.size(); i < end;) {
        const Branch& branch = branches[i];
        if (!touches(branch.Bounds)) {
            i = branch.Skip;
            continue;
        }
        if (branch.Leaf && isDone(*branch.Leaf)) return;
        ++i;
    }
}

std::optional<SolidTree::Hit> SolidTree::Trace(Vector3 origin, Vector3 direction, float length, bool stopsAtAny) const {
    // Keeps the reciprocal of a zero component finite.
    constexpr float kTiny = 1e-12f;
    const Vector3 inverse = 1.0f / (direction + kTiny);
    std::optional<Hit> nearest;
    Search(
        [&](const Extent& bounds) {
            const Vector3 a = (bounds.Min - origin) * inverse, b = (bounds.Max - origin) * inverse;
            const float entry =
                std::max(std::max(std::min(a.x, b.x), std::min(a.y, b.y)), std::max(std::min(a.z, b.z), 0.0f));
            const float exit =
                std::min(std::min(std::max(a.x, b.x), std::max(a.y, b.y)), std::min(std::max(a.z, b.z), length));
            return entry <= exit;
        },
        [&](const Solid& solid) {
            const auto hit = Enter(solid, origin, direction, length);
            // The box test reads the same `length`, so each hit rules out the branches beyond it.
            if (hit) nearest = hit, length = hit->Distance;
            return hit && stopsAtAny;
        });
    return nearest;
}

std::optional<SolidTree::Hit> SolidTree::Cast(Vector3 origin, Vector3 direction, float length) const {
    return Trace(origin, direction, length, false);
}

bool SolidTree::IsBlocked(Vector3 origin, Vector3 direction, float length) const {
    return Trace(origin, direction, length, true).has_value();
}

bool SolidTree::IsBlocked(Vector3 from, Vector3 to) const {
    return IsBlocked(from, Normalized(to - from), glm::distance(from, to));
}

bool SolidTree::Contains(Vector3 point, float margin) const {
    // A negative margin must not turn the box inside out; the solid's own test applies it.
    const Extent around = Extent{point, point}.Grown(std::max(margin, 0.0f));
    bool isInside = false;
    Search([&](const Extent& bounds) { return bounds.Touches(around); },
           [&](const Solid& solid) { return isInside = solid.Contains(point, margin); });
    return isInside;
}

std::vector<const Solid*> SolidTree::Near(const Extent& extent) const {
    std::vector<const Solid*> found;
    Search([&](const Extent& bounds) { return bounds.Touches(extent); },
           [&](const Solid& solid) {
               found.push_back(&solid);
               return false;
           });
    // The pointers lead into one vector, so the order of addresses is the map's order.
    std::ranges::sort(found);
    return found;
}

}  // namespace tarnwick::compiler::maps
