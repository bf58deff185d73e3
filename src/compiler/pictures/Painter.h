#pragma once

#include "compiler/Macros.h"
#include "compiler/pictures/Canvas.h"
#include "compiler/pictures/Shapes.h"

namespace tarnwick::compiler::pictures {

/// Paints the lines of one sprite. docs/content.md describes them.
class Painter {
public:
    /// `size` is in units, with the origin in the middle, and `density` in pixels for one unit.
    Painter(const Palette& palette, Macros& macros, Vector2 size, float density);

    render::Image Draw(const std::vector<Statement>& lines, const Variables& variables);

private:
    /// Where lines are drawn.
    struct Target {
        Canvas& Layer;
        /// From units to pixels.
        glm::mat3 Transform;
        /// The union of the shapes, when an enclosing group has trim of its own; and how far out that needs it.
        Field* Silhouette = nullptr;
        float Reach = 0;

        float Scale() const { return std::sqrt(std::abs(glm::determinant(glm::mat2(Transform)))); }
    };

    void DrawBlock(const std::vector<Statement>& lines, const Variables& variables, const Target& target);
    void DrawShape(Arguments& line, const Statement& statement, const Variables& variables, const Target& target);
    void DrawGroup(Arguments& line, const Target& target, const std::function<void(const Target&)>& drawContent);
    void DrawPixels(Arguments& line, const Statement& statement, const Variables& variables, const Target& target);
    /// Applies the "add", "cut" and "keep" lines below a shape.
    void Combine(const Statement& modifier, const Variables& variables, const Target& target, float reach,
                 Field& shape);
    Field Measure(Outline outline, const Target& target, float reach) const;
    /// A gradient runs across `bounds`, which are in the target's units.
    Paint ReadPaint(std::string_view text, Arguments& line, const Bounds& bounds, const Target& target) const;
    Trim ReadTrim(Arguments& line, const Bounds& bounds, const Target& target) const;

    const Palette& _palette;
    Macros& _macros;
    float _density;
    render::Region _area;
};

}  // namespace tarnwick::compiler::pictures
