#pragma once

#include <string>
#include <vector>

#include "compiler/Build.h"
#include "engine/render/Texture.h"

namespace tarnwick::compiler {

/// A finished picture that is to become a sprite. The fields mean what those of render::Sprite do.
struct AtlasPicture {
    std::string Name;
    render::Image Picture;
    float PixelsPerUnit = 1;
    Vector4 Border{0};
};

/// Packs the pictures into as few smooth, mipmapped textures as hold them, named "atlas/<name>/<page>", and emits
/// those and one sprite for each picture. Filtering brings in neither a neighbour nor a dark fringe.
void EmitAtlas(Job& job, std::string_view name, std::vector<AtlasPicture> pictures,
               std::string_view bundle = kCoreBundle);

}  // namespace tarnwick::compiler
