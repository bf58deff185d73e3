#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/Build.h"
#include "compiler/maps/MapSource.h"
#include "engine/render/Mesh.h"

/// Weapon models: props of the box language in content/weapons/, one named as each weapon's asset.
///
/// A model lies in the space of the hand that holds it: the origin is where the right hand grips, z points along the
/// barrel and y up. Its named points (`spot NAME X Y Z`) become child nodes of its template.
namespace tarnwick::compiler::weapons {

/// The folder of the sources.
inline constexpr std::string_view kFolder = "weapons";
/// The bundle that the game loads the models from.
inline constexpr std::string_view kBundle = "weapon";
/// Of a model's path in the bundle's text "paths".
inline constexpr std::string_view kTemplateExtension = ".template";

struct WeaponModel {
    /// Lit, in one part, on a texture named as the asset with "_tiles".
    render::Mesh Mesh;
    render::Texture Tiles;
    std::vector<maps::Point> Points;
    /// The shapes that it is made of.
    size_t Boxes = 0;

    const maps::Point* Find(std::string_view name) const;
};

/// The prop `name` of the files in content/weapons/. A fault is an Error that names the file and line.
WeaponModel BuildWeaponModel(Job& job, const std::string& name);

/// "pi_wren_tiles"
std::string TilesName(std::string_view name);

/// Emits the model and template of every weapon of data/weapons.json into kBundle. Throws one Error with every
/// fault: a model that is missing, has fewer than 8 or more than 30 boxes, is not held at its origin, lacks its
/// muzzle or has it elsewhere than the catalogue's flash, or names a point that a weapon has not.
void CompileWeaponModels(Job& job);

}  // namespace tarnwick::compiler::weapons
