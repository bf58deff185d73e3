/*
 * Spawns a named effect template at a point, turned to face a direction, unless the world's stage
 * is not painted.
 */
#include "game/avatar/CombatEffects.h"

#include "engine/assets/Bundle.h"
#include "engine/render/Stage.h"
#include "engine/scene/Template.h"

namespace tarnwick {

void Effects::Play(World& world, std::string_view name, Vector3 position, Vector3 direction) {
    if (!world.Get<render::Stage>().IsPainted) return;
    world.Instantiate(world.Content()->Get<Template>(name), position, LookRotation(direction));
}

}  // namespace tarnwick
