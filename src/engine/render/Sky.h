#pragma once

#include <memory>

#include "engine/render/Environment.h"
#include "engine/render/Mesh.h"

namespace tarnwick::render {

/// The sky around an eye at the origin, coloured by its vertices alone so that it is cheap to fill. Its parts are
/// painted in their order without depth. The last, when there are clouds, drifts: see kCloudPart.
std::unique_ptr<Mesh> BuildSky(const Atmosphere& atmosphere);

/// The index of the part that holds the clouds.
inline constexpr size_t kCloudPart = 1;

}  // namespace tarnwick::render
