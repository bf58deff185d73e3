/*
 * Defines the kinds of pickup and a player's ladder states.
 */
#pragma once

#include "engine/base/Enum.h"

namespace tarnwick {

TARNWICK_ENUM(PickupType, Med, Ammo, Armor);
TARNWICK_ENUM(PlayerLadderState, None, Prepared, OnLadder);

}  // namespace tarnwick
