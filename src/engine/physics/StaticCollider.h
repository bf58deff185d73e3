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
    /// Wedges that fill the lower half of their block: the slope rises from the bottom edge at -z to the top edge
    /// at +z. A yaw of 90 makes one rise towards +x.
    std::vector<Block> Ramps;

    void Serialize(assets::Archive& archive) {
        archive(Boxes, Ramps);
        for (const auto* blocks : {&Boxes, &Ramps}) {
            for (const Block& block : *blocks) {
                const bool isFinite = IsFinite(block.Center) && IsFinite(block.Size) && IsFinite(block.Angles);
                archive.Require(isFinite && block.Size.x > 0 && block.Size.y > 0 && block.Size.z > 0, "a block");
            }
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
