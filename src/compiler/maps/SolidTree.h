#pragma once

#include <optional>
#include <vector>

#include "compiler/maps/Solid.h"

namespace tarnwick::compiler::maps {

/// Answers rays and overlaps among some of a map's solids, which outlive it.
class SolidTree {
public:
    struct Hit {
        float Distance = 0;
        const maps::Face* Face = nullptr;
    };

    /// Takes the solids that have the property, such as `&Solid::Collides`.
    SolidTree(const std::vector<Solid>& solids, bool Solid::* property);

    /// The nearest face that the ray enters. It ignores a solid that it starts in. `direction` is a unit vector.
    std::optional<Hit> Cast(Vector3 origin, Vector3 direction, float length) const;
    bool IsBlocked(Vector3 origin, Vector3 direction, float length) const;
    bool IsBlocked(Vector3 from, Vector3 to) const;
    /// Whether the point lies within `margin` of a solid's inside.
    bool Contains(Vector3 point, float margin = 0) const;
    /// The solids whose bounds touch the extent, in the map's order.
    std::vector<const Solid*> Near(const Extent& extent) const;

private:
    /// Branches lie in depth-first order, so that a search needs no stack.
    struct Branch {
        Extent Bounds;
        /// Where a search goes on when it misses the bounds.
        size_t Skip = 0;
        const Solid* Leaf = nullptr;
    };

    void Grow(const Solid** first, const Solid** last);
    std::optional<Hit> Trace(Vector3 origin, Vector3 direction, float length, bool stopsAtAny) const;
    template <class Test, class Visit>
    void Search(Test touches, Visit isDone) const;

    std::vector<Branch> _branches;
};

}  // namespace tarnwick::compiler::maps
