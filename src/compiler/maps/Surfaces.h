#pragma once

#include <vector>

#include "compiler/maps/Solid.h"

namespace tarnwick::compiler::maps {

/// The faces of the solids that are worth drawing for an eye within `viewpoints`.
///
/// Buried faces are dropped, and half-buried ones trimmed where that saves more pixels than it costs triangles.
/// Where two faces lie in one plane the later solid's shows, so a flush inlay never flickers. Neighbours with the
/// same finish are merged.
std::vector<Face> VisibleFaces(const std::vector<Solid>& solids, const Extent& viewpoints);

}  // namespace tarnwick::compiler::maps
