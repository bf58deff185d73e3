/*
 * Reads a figure's script into a ModelSource whose boxes have their places on the skin picture.
 * ReadModel takes the head line first, since bone blocks are checked against the skeleton of the
 * style it names. It then gathers boxes and mesh lines, and lays out the nets once the last box is
 * read. The reader of picture sizes and the table of anchors also serve armour sets.
 */
#include "compiler/models/ModelSource.h"

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace tarnwick::compiler::models {

glm::ivec2 ReadPictureSize(Arguments& line) {
    // Kept as a named local because the sides are views into it and are read further down.
    const std::string text = line.Option("picture", "");
    const std::vector<std::string_view> sides = Split(text, ',');
    if (sides.size() != 2) line.Fail("the picture's size is picture=WIDTH,HEIGHT");
    const glm::ivec2 size{Round(line.ToNumber(sides[0])), Round(line.ToNumber(sides[1]))};
    if (size.x < 1 || size.y < 1 || size.x > 1024 || size.y > 1024) line.Fail("a picture has 1 to 1024 pixels a side");
    return size;
}

const std::vector<std::pair<std::string, std::string>>& ArmorAnchors() {
    static const std::vector<std::pair<std::string, std::string>> anchors = {
        {"Torso", "torso_jnt"},    {"Head", "head_jnt"},     {"LeftArm", "L_arm_jnt"},
        {"RightArm", "R_arm_jnt"}, {"LeftLeg", "L_leg_jnt"}, {"RightLeg", "R_leg_jnt"}};
    return anchors;
}

ModelSource ReadModel(Job& job, const std::string& path) {
    const std::vector<Statement> statements = ParseScript(job.Read(path), path);
    if (statements.empty()) throw Error("{}:1: a model starts with \"model NAME picture=W,H style=STYLE\"", path);

    ModelSource model;
    Arguments head(statements.front(), {});
    if (head.Command() != "model") head.Fail("a model starts with \"model NAME picture=W,H style=STYLE\"");
    model.Name = head.Word();
    model.Boxes.PictureSize = ReadPictureSize(head);
    model.Boxes.Pixel = head.Option("pixel", model.Boxes.Pixel);
    model.Style = head.Option("style", "");
    if (model.Style.empty()) head.Fail("a model names the style that holds its nodes: style=NAME");
    head.RequireAllUsed();
    model.Bones = Skeleton::OfStyle(job, model.Style);

    for (size_t i = 1; i < statements.size(); ++i) {
        Arguments line(statements[i], {});
        if (line.Command() == "mesh") {
            auto& extract = model.Extracts.emplace_back(line.Word(), std::vector<std::string>{});
            const std::string boxes = line.Word();
            for (const std::string_view box : Split(boxes, ',')) extract.second.emplace_back(Trim(box));
            line.RequireAllUsed();
            continue;
        }
        if (line.Command() != "bone") line.Fail("a model holds bone blocks and mesh lines");
        const std::string bone = line.Word();
        line.RequireAllUsed();
        if (!model.Bones.Has(bone)) line.Fail(fmt::format("the style \"{}\" has no node \"{}\"", model.Style, bone));
        if (std::ranges::count(model.MeshBones, bone)) line.Fail(fmt::format("\"{}\" has a block already", bone));
        model.MeshBones.push_back(bone);
        // The new bone is counted already, so exactly kMostBones blocks pass and the next one
        // fails.
        if (model.MeshBones.size() > render::Mesh::kMostBones) {
            line.Fail(fmt::format("a figure has at most {} bones with boxes", render::Mesh::kMostBones));
        }
        for (const Statement& statement : statements[i].Block) {
            Arguments box(statement, {});
            if (box.Command() != "box") box.Fail("a bone holds boxes: box NAME WIDTH HEIGHT DEPTH at=X,Y,Z");
            model.Boxes.Read(box, bone);
            box.RequireAllUsed();
        }
    }
    // Waits for the last block because places are given in the order of reading: a box added in
    // the middle can shift the nets of those after it.
    model.Boxes.Layout(statements.front().Origin);
    // A mesh line may stand above the bone block that holds its boxes, so its names are looked up
    // in a second pass, when the boxes are complete. The boxes found are dropped; the call is made
    // for the lookup itself.
    for (size_t i = 1; i < statements.size(); ++i) {
        Arguments line(statements[i], {});
        if (line.Command() != "mesh") continue;
        // Steps over the mesh's own name, so that the next word is its list of boxes.
        line.Word();
        model.Boxes.Select(line.Word(), line);
    }
    return model;
}

}  // namespace tarnwick::compiler::models
