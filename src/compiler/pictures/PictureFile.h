#pragma once

#include "compiler/pictures/Atlas.h"

namespace tarnwick::compiler::pictures {

/// Paints the sprites of one picture file.
std::vector<AtlasPicture> PaintFile(Job& job, const std::string& path);

}  // namespace tarnwick::compiler::pictures
