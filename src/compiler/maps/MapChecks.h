#pragma once

#include <string>
#include <vector>

#include "compiler/maps/MapSource.h"
#include "game/backend/Enums.h"

namespace tarnwick::compiler::maps {

/// The markers that place the players of a mode.
MarkerKind SpawnKindOf(BattleMode mode);

/// What keeps a map from being played in these modes, one line for each fault:
/// - a mode lacks its markers, or the sides have different numbers of them;
/// - a marker, the foot or head of a ladder, or the door or landing of an elevator, is outside the play area, in a
///   wall or off the ground;
/// - a spawn point sees one of the other side.
std::vector<std::string> FindFaults(const MapSource& map, const std::vector<BattleMode>& modes);

}  // namespace tarnwick::compiler::maps
