#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace tarnwick::compiler::previews {

/// Places the camera, keeping its rotation, so that every vertex of the mesh turned by `rotation` fills `share` of
/// the picture's width or height, whichever it reaches first, around the middle.
void Frame(render::Camera& camera, const render::Mesh& mesh, Quaternion rotation, float share);

}  // namespace tarnwick::compiler::previews
