#pragma once

#include <vector>

#include "engine/base/Enum.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "game/backend/Enums.h"

namespace tarnwick {

TARNWICK_ENUM(InterestPointType, Spawn, CapturePoint, Flag, PickupMed, PickupArmor, PickupAmmo, SpawnOther);

struct MapInfoIterestPoint {
    InterestPointType Type = InterestPointType::Spawn;
    /// Its children are the points. Spawn points, capture points and flag bases stand on the ground; pickups float.
    Handle<Node> Root;

    void Describe(FieldTable& fields);
};

struct MapInfoInterestPoints {
    BattleMode Mode{};
    std::vector<MapInfoIterestPoint> Points;

    void Describe(FieldTable& fields);
};

/// The layout that every map's scene carries. The content compiler writes it, and has checked that each of the
/// map's modes finds its points. The first flag base is on the side of `Spawn`, the second on that of `SpawnOther`.
class MapInfoController : public Component {
public:
    /// The playable area.
    Handle<physics::BoxCollider> PlayBox;
    std::vector<MapInfoInterestPoints> InterestData;

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick
