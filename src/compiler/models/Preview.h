#pragma once

#include <string>

#include "compiler/models/ModelSource.h"
#include "compiler/pictures/Atlas.h"

namespace tarnwick::compiler::models {

/// Sides of the square previews, in pixels.
inline constexpr int kLargePreview = 256;
inline constexpr int kSmallPreview = 96;

/// A view of a figure at rest, from in front and a little to its right, without perspective.
struct PreviewCamera {
    float Yaw = 0;
    float Pitch = 0;
    /// The part of the figure that fills the picture, from its feet (0) to the top of its head (1).
    float From = 0, To = 1;

    static PreviewCamera OfFigure() { return {.Yaw = 205, .Pitch = 8}; }
    static PreviewCamera OfArmor() { return {.Yaw = 200, .Pitch = 8}; }
};

/// What a preview shows: a figure in its skin (or a plain grey one without), and its armour set, if any.
struct PreviewScene {
    const ModelSource* Figure = nullptr;
    const render::Image* Skin = nullptr;
    const ArmorSource* Armor = nullptr;
    const render::Image* ArmorPicture = nullptr;
};

/// Draws the scene lit by a fixed sun, with a dark outline, on a clear square of `side` pixels.
AtlasPicture DrawPreview(const PreviewScene& scene, const PreviewCamera& camera, const std::string& name, int side);

/// One mesh of a preview of anything: a weapon, a prop. Without a picture it is drawn plain grey, and without its
/// outer layer.
struct PreviewMesh {
    const render::Mesh* Mesh = nullptr;
    /// From each bone's space, or with one only, from the mesh's own, to the preview's.
    std::vector<Matrix> Placements{Matrix(1)};
    const render::Image* Picture = nullptr;
};
AtlasPicture DrawPreview(const std::vector<PreviewMesh>& meshes, const PreviewCamera& camera, const std::string& name,
                         int side);

}  // namespace tarnwick::compiler::models
