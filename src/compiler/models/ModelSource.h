#pragma once

#include <string>
#include <vector>

#include "compiler/models/BoxModel.h"
#include "compiler/models/Skeleton.h"

namespace tarnwick::compiler::models {

/// A figure: boxes on the bones of a style, and the layout of its skin picture (docs/models.md).
struct ModelSource {
    std::string Name;
    /// The style in content/styles that holds the figure's nodes.
    std::string Style;
    Skeleton Bones;
    BoxSet Boxes;
    /// The bones that hold boxes, which the mesh follows.
    std::vector<std::string> MeshBones;
    /// Further meshes of some of the boxes, on the same picture: `mesh figure_arms arm_left,arm_right`.
    std::vector<std::pair<std::string, std::vector<std::string>>> Extracts;
};

/// `picture=WIDTH,HEIGHT` of a line.
glm::ivec2 ReadPictureSize(Arguments& line);

/// Reads a .model file and lays out its picture. A mistake throws with the file and line.
ModelSource ReadModel(Job& job, const std::string& path);

/// One armour set: boxes on some of the six anchors of a figure, and their picture.
struct ArmorSource {
    struct Piece {
        /// As ArmorInfo names it: Head, Torso, LeftArm, RightArm, LeftLeg or RightLeg.
        std::string Name;
        std::string Bone;
    };
    std::string Asset;
    std::vector<Piece> Pieces;
    /// All pieces' boxes, laid out on the one picture, each box's bone naming its piece's bone.
    BoxSet Picture;
    std::vector<Statement> Paint;
    std::string Origin;
};

/// The anchor of each piece, by its name.
const std::vector<std::pair<std::string, std::string>>& ArmorAnchors();

}  // namespace tarnwick::compiler::models
