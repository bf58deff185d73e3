#pragma once

#include <array>
#include <string>
#include <vector>

#include "compiler/Script.h"
#include "engine/render/Mesh.h"

/// Figures and armour made of boxes, each textured from a net of its six faces on one picture.
namespace tarnwick::compiler::models {

/// In the order in which a box's net lays them out: the four sides left to right below the top and bottom.
enum class Face { Right, Front, Left, Back, Top, Bottom };
inline constexpr std::array kFaces{Face::Right, Face::Front, Face::Left, Face::Back, Face::Top, Face::Bottom};

/// A box is measured in pixels of its picture, so that every face shows square texels.
struct Box {
    std::string Name;
    /// The node whose space it is in.
    std::string Bone;
    glm::ivec3 Size{1};
    /// Of its centre, in pixels from the bone.
    Vector3 Centre{0};
    /// Pixels added on every side beyond its texels, for a loose outer layer.
    float Grow = 0;
    /// Drawn with holes where its picture is clear, and from both sides.
    bool IsOuter = false;
    /// The top left of its net on the picture, once laid out.
    glm::ivec2 Net{0};
    std::string Origin;

    /// Where a face lies on the picture. Each is drawn as seen from outside, upright; top and bottom have the front
    /// toward the front face's edge.
    render::Region Area(Face face) const;
    glm::ivec2 NetSize() const { return {2 * (Size.x + Size.z), Size.y + Size.z}; }
};

/// Boxes and the picture that their nets share.
struct BoxSet {
    glm::ivec2 PictureSize{64};
    /// Metres to a pixel.
    float Pixel = 0.06f;
    std::vector<Box> Boxes;

    /// `box NAME WIDTH HEIGHT DEPTH at=X,Y,Z [grow=PIXELS] [outer]`, on `bone`.
    void Read(Arguments& line, const std::string& bone);
    /// Gives every box its place on the picture, in rows in the order they were read. Fails when they do not fit.
    void Layout(std::string_view origin);
    /// The boxes whose names match a pattern: a name, several joined by ",", or with "*" for any ending.
    std::vector<const Box*> Select(std::string_view pattern, const Arguments& line) const;

    /// One part of solid boxes and one of outer ones, textured from `texture`. With `bones`, each vertex follows
    /// its box's bone; otherwise every box must be in the mesh's own space.
    render::Mesh MakeMesh(const std::string& texture, const std::vector<std::string>& bones) const;
};

}  // namespace tarnwick::compiler::models
