#pragma once

#include <string>
#include <vector>

#include "compiler/maps/MapSource.h"
#include "engine/physics/StaticCollider.h"
#include "engine/render/Mesh.h"

namespace tarnwick::compiler::maps {

/// What a map draws and collides with.
struct MapAssets {
    /// The meshes link to `Tiles` by that name.
    MapAssets(const MapSource& map, const std::string& tilesName);

    /// One layer for each paint.
    render::Texture Tiles;
    render::Texture Light;
    /// In parts that are culled and sorted one by one.
    render::Mesh Scenery;
    /// One for each elevator, in its own space.
    std::vector<render::Mesh> Cages;
    physics::CollisionGeometry Collision;
};

}  // namespace tarnwick::compiler::maps
