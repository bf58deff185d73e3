#pragma once

#include <functional>
#include <vector>

#include "compiler/maps/Solid.h"
#include "engine/render/Mesh.h"

namespace tarnwick::compiler::maps {

/// The faces of the solids that are worth drawing for an eye within `viewpoints`.
///
/// Buried faces are dropped, and half-buried ones trimmed where that saves more pixels than it costs triangles.
/// Where two faces lie in one plane the later solid's shows, so a flush inlay never flickers. Neighbours with the
/// same finish are merged.
std::vector<Face> VisibleFaces(const std::vector<Solid>& solids, const Extent& viewpoints);

/// Adds the face to the mesh as a fan of triangles. Each corner stands out along its two edges by `overlap`, so that
/// neighbouring faces leave no crack, and has the face's normal and the finish's texture point and layer; `finish`
/// sets the rest of the vertex from the corner's point on the outline.
void AddFace(render::Mesh& mesh, const Face& face, float overlap,
             const std::function<void(render::Vertex& vertex, Vector3 point)>& finish);

}  // namespace tarnwick::compiler::maps
