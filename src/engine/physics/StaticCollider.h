#pragma once

#include <vector>

#include "engine/assets/Archive.h"
#include "engine/physics/Collider.h"

namespace tarnwick::physics {

/// The solid parts of a map. Blocks may touch and overlap freely: a seam between flush faces catches nothing.
struct CollisionGeometry : assets::Asset {
    static constexpr std::string_view Kind = "collision";

    struct Block {
        Vector3 Center{0};
        /// Edge lengths.
        Vector3 Size{1};
        /// Euler angles, about the centre.
        Vector3 Angles{0};
    };

    std::vector<Block> Boxes;
    /// The corners of other convex solids, such as ramps and roofs.
    std::vector<std::vector<Vector3>> Hulls;

    void Serialize(assets::Archive& archive) {
        archive(Boxes, Hulls);
        for (const Block& box : Boxes) {
            const bool isFinite = IsFinite(box.Center) && IsFinite(box.Size) && IsFinite(box.Angles);
            archive.Require(isFinite && box.Size.x > 0 && box.Size.y > 0 && box.Size.z > 0, "a box");
        }
        for (const auto& hull : Hulls) {
            archive.Require(!hull.empty(), "a hull");
            for (const Vector3& corner : hull) archive.Require(IsFinite(corner), "a corner");
        }
    }
};

/// Many blocks as one solid collider: `<StaticCollider Geometry="name"/>`. It takes its node's position and rotation,
/// not its scale, and is meant to stay there: moving it rebuilds its tree.
class StaticCollider : public Collider {
public:
    assets::Ref<CollisionGeometry> Geometry;

private:
    void Describe(FieldTable& fields) override;
    void Fit(Shape& shape) const override;
};

}  // namespace tarnwick::physics
