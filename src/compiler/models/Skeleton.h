#pragma once

#include <string>
#include <vector>

#include "compiler/Build.h"
#include "engine/base/Math.h"

namespace tarnwick::compiler::models {

/// The nodes of a figure's style as authored, for checking names and for drawing previews at rest.
struct Skeleton {
    struct Bone {
        std::string Name;
        /// An index into Bones, or -1 for the top.
        int Parent = -1;
        Vector3 Position{0};
        Quaternion Rotation = kNoRotation;
    };
    /// Parents before their children.
    std::vector<Bone> Bones;

    /// Of the node that carries the style named in a model.
    static Skeleton OfStyle(Job& job, const std::string& style);

    bool Has(std::string_view name) const { return Find(name) >= 0; }
    /// The first of that name, or -1.
    int Find(std::string_view name) const;
    /// From the bone's space to the top's, at rest.
    Matrix WorldMatrix(int bone) const;
};

}  // namespace tarnwick::compiler::models
