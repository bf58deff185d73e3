/*
 * Builds the mesh, tile texture and named points of one weapon model by borrowing the map reader.
 * It composes a short map text that includes the weapon files and places the prop at the origin,
 * reads it as a map, refuses what only maps may hold, and turns the visible faces into a mesh.
 */
#include "compiler/weapons/WeaponModel.h"

#include <fmt/ranges.h>

#include "compiler/maps/Surfaces.h"

namespace tarnwick::compiler::weapons {

namespace {

/// Faces overlap by this much, so that no pixel falls between two that meet without sharing their corners.
constexpr float kOverlap = 0.0004f;

// The tiles lie below one another in the order of the paints, and one layer remains even without
// paints. `pixel` runs on from tile to tile, so every paint must fill exactly one.
render::Texture StackTiles(const std::vector<maps::Paint>& paints) {
    render::Texture texture;
    texture.Layers = std::max(1, static_cast<int>(paints.size()));
    texture.Picture = render::Image(maps::kTileSize, maps::kTileSize * texture.Layers);
    texture.Wrapping = render::Wrap::Repeat;
    texture.HasMipmaps = true;
    auto pixel = texture.Picture.Pixels.begin();
    for (const maps::Paint& paint : paints)
        pixel = std::ranges::transform(paint.Pixels, pixel, render::Pixel::From).out;
    return texture;
}

void AddFace(render::Mesh& mesh, const maps::Face& face, const maps::Paint& paint) {
    maps::AddFace(mesh, face, kOverlap, [&paint](render::Vertex& vertex, Vector3) {
        vertex.Glow = static_cast<std::uint8_t>(paint.Glows ? 255 : 0);
    });
}

}  // namespace

// The pointer goes into Points and lasts only as long as that list is unchanged.
const maps::Point* WeaponModel::Find(std::string_view name) const {
    const auto found = std::ranges::find(Points, name, &maps::Point::Name);
    return found == Points.end() ? nullptr : &*found;
}

std::string TilesName(std::string_view name) {
    return fmt::format("{}_tiles", name);
}

WeaponModel BuildWeaponModel(Job& job, const std::string& name) {
    // A model is read as a small map of its own that holds nothing but the prop.
    const std::string top = fmt::format("{}/{}", kFolder, name);
    std::string text;
    for (const std::string& file : job.List(kFolder, ".txt")) text += fmt::format("include {}\n", file);
    text += fmt::format("area -4..4 -4..4 -4..4\n{} 0 0 0\n", name);
    // The composed text exists only in memory: the reader gets it when it asks for `top`, and any
    // other path is read through the job.
    const maps::MapSource source =
        maps::ReadMap(top, [&](const std::string& path) { return path == top ? text : job.Read(path); });
    if (source.Solids.empty()) throw Error("{}: the model \"{}\" has no boxes", top, name);
    if (!source.Markers.empty() || !source.Ladders.empty() || !source.Elevators.empty() || !source.Lamps.empty()) {
        throw Error("{}: the model \"{}\" holds what only maps may", top, name);
    }

    WeaponModel model;
    model.Boxes = source.Solids.size();
    model.Points = source.Points;
    model.Tiles = StackTiles(source.Paints.Paints());
    const auto& paints = source.Paints.Paints();
    for (const maps::Face& face : maps::VisibleFaces(source.Solids, source.PlayArea)) {
        // The test must come first, as kUndrawn is no index into `paints`.
        if (face.Finish.Paint != maps::Finish::kUndrawn) AddFace(model.Mesh, face, paints[face.Finish.Paint]);
    }
    // Closes the part after all faces are in; Tiles has to be published under this same name.
    model.Mesh.EndPart({.MainTexture = {TilesName(name)}});
    model.Mesh.Validate();
    return model;
}

}  // namespace tarnwick::compiler::weapons
