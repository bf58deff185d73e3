/*
 * Flattens the node tree of a figure's style into a list of bones and answers questions about
 * their rest pose. OfStyle wraps the style in a one-node template, has it read into a tree and
 * lets Collect walk it; Find and WorldMatrix then work on the list by index.
 */
#include "compiler/models/Skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

#include "compiler/scenes/NodeReader.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::models {
namespace {

// A single number fills all three parts, so "2" gives (2, 2, 2). Two words or four throw, and a
// missing attribute gives `otherwise`.
Vector3 ReadVector(const ElementDef& self, std::string_view attribute, Vector3 otherwise) {
    const std::string* text = self.Find(attribute);
    if (!text) return otherwise;
    const std::vector<std::string_view> words = SplitWords(*text);
    Vector3 value{0};
    for (size_t i = 0; i < 3; ++i) {
        const auto number = ParseFloat(words.at(words.size() == 1 ? 0 : i));
        if (!number || (words.size() != 1 && words.size() != 3)) {
            throw Error("{}: {}=\"{}\" is not three numbers", self.Origin, attribute, *text);
        }
        value[static_cast<int>(i)] = *number;
    }
    return value;
}

// Adds the node before its children, so a parent's index is lower than theirs.
void Collect(const NodeDef& node, int parent, Skeleton& skeleton) {
    const std::string* name = node.Self.Find("name");
    skeleton.Bones.push_back({.Name = name ? *name : "",
                              .Parent = parent,
                              .Position = ReadVector(node.Self, "position", Vector3(0)),
                              .Rotation = Euler(ReadVector(node.Self, "rotation", Vector3(0)))});
    const int index = static_cast<int>(skeleton.Bones.size()) - 1;
    for (const NodeDef& child : node.Children) Collect(child, index, skeleton);
}

}  // namespace

Skeleton Skeleton::OfStyle(Job& job, const std::string& style) {
    const std::string text = fmt::format(R"(<templates><node name="figure" style="{}"/></templates>)", style);
    const NodeDef root = ReadNodes(job, fmt::format("the style {}", style), text);
    Skeleton skeleton;
    // The root itself becomes no bone; its first child is the top.
    Collect(root.Children.at(0), -1, skeleton);
    return skeleton;
}

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < Bones.size(); ++i) {
        if (Bones[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// Climbs from the bone to the top, putting each parent's transform on the left, the top's own
// included. Without rotations, a bone at height 1 under a top at height 2 has its origin at 3. A
// bone of -1 gives the identity.
Matrix Skeleton::WorldMatrix(int bone) const {
    Matrix matrix(1);
    for (int i = bone; i >= 0; i = Bones[i].Parent) {
        matrix = glm::translate(Matrix(1), Bones[i].Position) * glm::mat4_cast(Bones[i].Rotation) * matrix;
    }
    return matrix;
}

}  // namespace tarnwick::compiler::models
