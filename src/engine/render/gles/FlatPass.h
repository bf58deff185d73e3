#pragma once

#include <map>
#include <optional>

#include "engine/render/DrawList.h"
#include "engine/render/gles/Resources.h"

namespace tarnwick::render::gles {

/// Draws flat things: the UI's quads, and whole pictures from one target to another.
class FlatPass {
public:
    explicit FlatPass(Resources& resources);

    /// The index of the last quad that hides the whole screen, if one does. Nothing before it need be drawn.
    std::optional<size_t> FindCover(const DrawList& list, glm::ivec2 screenSize);
    /// The quads from `cover` on, or all of them.
    void Paint(const DrawList& list, Target screen, std::optional<size_t> cover);

    /// Replaces all of the target with the picture, stretched.
    void Copy(const Texture& picture, Target target);
    /// The same, blurred along one axis. `spread` is the standard deviation in texture coordinates.
    void Blur(const Texture& picture, Target target, Vector2 spread);

private:
    enum class Kind { Plain, Picture, DistanceField, Blur };

    const Program& Use(Kind kind, Target target);
    void Fill(const Texture& picture, Target target);

    Resources& _resources;
    std::map<Kind, Program> _programs;
    QuadStream _quads;
};

}  // namespace tarnwick::render::gles
