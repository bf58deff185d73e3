/*
 * Binds the map layout to named fields in three nested levels: the controller lists modes, a mode
 * lists point groups, and a group has its type and root node.
 */
#include "game/battle/MapInfoController.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(MapInfoController);

void MapInfoIterestPoint::Describe(FieldTable& fields) {
    fields("Type", Type);
    fields("Root", Root);
}

void MapInfoInterestPoints::Describe(FieldTable& fields) {
    fields("Mode", Mode);
    fields("Points", Points);
}

void MapInfoController::Describe(FieldTable& fields) {
    fields("PlayBox", PlayBox);
    fields("InterestData", InterestData);
}

}  // namespace tarnwick
