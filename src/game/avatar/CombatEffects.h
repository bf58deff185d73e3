#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace tarnwick {

/// The bursts of content/templates/effects that play once and remove themselves.
namespace Effects {
inline constexpr std::string_view WallImpact = "fx_impact_wall", BodyImpact = "fx_impact_body", Death = "fx_death",
                                  Spawn = "fx_spawn", Pickup = "fx_pickup";

/// Plays one with its z axis along `direction`. It is for the eye alone: a client that draws nothing skips it.
void Play(World& world, std::string_view name, Vector3 position, Vector3 direction = kUp);
}  // namespace Effects

}  // namespace tarnwick
