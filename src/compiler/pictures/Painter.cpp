/*
 * Paints a sprite by walking its statements and drawing each placed copy onto a Canvas. Shapes
 * become distance fields that are filled and trimmed directly; groups, pixel grids and macros are
 * drawn onto a canvas of their own, which is then merged into the one around it. A Target carries
 * the canvas, the transform to pixels and, where an enclosing group needs it, a silhouette that
 * collects the shapes drawn inside. Options are taken from a line as they are needed, and what is
 * left over at the end is an error.
 */
#include "compiler/pictures/Painter.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_transform_2d.hpp>

#include "engine/base/Text.h"

namespace tarnwick::compiler::pictures {
namespace {

constexpr glm::mat3 kIdentity{1};
/// How far beyond the picture shapes are measured, so that bevels and shadows are right up to its edge. In pixels.
constexpr int kOverscan = 32;

/// The numbers of an option such as "at=3,4", filled up with zeros to `count`. Empty when it is absent.
std::vector<float> Numbers(Arguments& line, std::string_view option, size_t count) {
    std::vector<float> numbers;
    const std::string text = line.Option(option, "");
    if (text.empty()) return numbers;
    for (const std::string_view number : Split(text, ',')) numbers.push_back(line.ToNumber(number));
    if (numbers.size() > count) line.Fail(fmt::format("\"{}\" takes at most {} numbers", option, count));
    numbers.resize(count);
    return numbers;
}

/// One transform for each copy that the line asks for.
std::vector<glm::mat3> ReadPlacements(Arguments& line) {
    glm::mat3 placement = kIdentity;
    // Built as move, then turn, then scale, so a point is scaled first and moved last, and "at" is
    // not affected by the line's own turn or scale.
    if (const auto at = Numbers(line, "at", 2); !at.empty()) placement = glm::translate(placement, {at[0], at[1]});
    placement = glm::rotate(placement, glm::radians(line.Option("turn", 0.0f)));
    if (const auto scale = Numbers(line, "scale", 2); !scale.empty()) {
        // A single number scales both axes, since Numbers fills the second with 0.
        placement = glm::scale(placement, {scale[0], scale[1] != 0 ? scale[1] : scale[0]});
    }
    std::vector placements{placement};
    if (const auto repeat = Numbers(line, "repeat", 3); !repeat.empty()) {
        // The step is applied from the left, so it is measured in the surrounding units whatever
        // the line's own turn and scale. "repeat=3,10,0" gives copies shifted by 0, 10 and 20.
        const glm::mat3 step = glm::translate(kIdentity, {repeat[1], repeat[2]});
        for (int i = 1; i < Round(repeat[0]); ++i) placements.push_back(step * placements.back());
    }
    const auto copyAll = [&placements](const glm::mat3& change, int times) {
        const size_t count = placements.size();
        // Reads entries that this same loop has appended, so the change accumulates: with
        // "around=3" the second copy turns the first by another 120 degrees, giving 0, 120 and
        // 240.
        for (size_t i = 0; i < count * times; ++i) placements.push_back(change * placements[i]);
    };
    const int around = std::max(1, Round(line.Option("around", 1.0f)));
    copyAll(glm::rotate(kIdentity, glm::radians(360.0f / static_cast<float>(around))), around - 1);
    // Comes last, so that the repeated and turned copies are mirrored too: "around=3" with
    // "mirror" makes six.
    if (line.Flag("mirror")) copyAll(glm::scale(kIdentity, {-1, 1}), 1);
    return placements;
}

Blend ReadBlend(Arguments& line) {
    // "inside" wins over "erase", which is then not even asked for.
    return line.Flag("inside") ? Blend::Inside : line.Flag("erase") ? Blend::Erase : Blend::Over;
}

}  // namespace

Painter::Painter(const Palette& palette, Macros& macros, Vector2 size, float density)
    : _palette(palette),
      _macros(macros),
      _density(density),
      _area{0, 0, Round(size.x * density), Round(size.y * density)} {}

render::Image Painter::Draw(const std::vector<Statement>& lines, const Variables& variables) {
    Canvas canvas(_area);
    // Puts the origin in the middle of the picture. For 40 by 20 units at density 2 the point (1,
    // 1) lands on pixel (42, 22).
    const glm::mat3 centred = glm::translate(kIdentity, Vector2(_area.Width, _area.Height) / 2.0f);
    DrawBlock(lines, variables, {canvas, glm::scale(centred, Vector2(_density))});
    return canvas.ToImage();
}

// Later statements are painted over earlier ones. Groups and macros come back here with their own
// lines and an inner target, so blocks nest.
void Painter::DrawBlock(const std::vector<Statement>& lines, const Variables& variables, const Target& target) {
    for (const Statement& statement : lines) {
        Arguments placed(statement, variables);
        for (const glm::mat3& placement : ReadPlacements(placed)) {
            // Each placement reads the line's words afresh, from a copy taken after the placement
            // options were read.
            Arguments line = placed;
            Target copy = target;
            copy.Transform *= placement;
            if (IsShape(line.Command())) {
                DrawShape(line, statement, variables, copy);
            } else {
                DrawGroup(line, copy, [&](const Target& inner) {
                    if (line.Command() == "group") return DrawBlock(statement.Block, variables, inner);
                    if (line.Command() == "pixels") return DrawPixels(line, statement, variables, inner);
                    _macros.Call(line, [&](const auto& body, const Variables& set) { DrawBlock(body, set, inner); });
                });
            }
            // Can only be asked once drawing is done, because the shape, group or macro code takes
            // its words and options along the way.
            line.RequireAllUsed();
        }
    }
}

// The words are taken in order, first the fill and then the shape's own numbers. The fill is kept
// as text at first, because its gradient needs the bounds of the outline that follows.
void Painter::DrawShape(Arguments& line, const Statement& statement, const Variables& variables, const Target& target) {
    const Blend blend = ReadBlend(line);
    const bool isRadial = line.Flag("radial");
    const std::string fillText = line.Word();
    Outline outline = ReadShape(line.Command(), line);
    const Bounds bounds = BoundsOf(outline);
    Paint fill = ReadPaint(fillText, line, bounds, target);
    if (isRadial) {
        fill.IsRadial = true;
        // Shifts the range 0 to 1 to -1 to 1, so that a radial gradient has its origin in the
        // middle of the bounds and reaches 1 at their sides.
        fill.Mapping = glm::scale(glm::translate(kIdentity, Vector2(-1)), Vector2(2)) * fill.Mapping;
    }
    const Trim trim = ReadTrim(line, bounds, target);
    const float blur = line.Option("blur", 0.0f) * target.Scale();
    const float stroke = line.Option("stroke", 0.0f) * target.Scale();
    const float border = trim.Border ? trim.Border->Size : 0;

    // Distances beyond the reach read as kFar, so it must cover the shape's own trim as well as
    // that of the enclosing groups, plus half of the blur and of the stroke. It is in pixels, like
    // the values it is made from.
    const float reach = std::max(trim.Reach(), target.Reach + border) + (blur + stroke) / 2;
    Field shape = Measure(std::move(outline), target, reach);
    for (const Statement& modifier : statement.Block) Combine(modifier, variables, target, reach, shape);
    // Follows the modifiers, so the stroke runs along the edge of the combined shape.
    if (stroke > 0) shape.Hollow(stroke);

    // The order matters: the fill covers what is painted behind the shape, and the bevel goes on
    // top of the fill.
    target.Layer.PaintBehind(shape, trim, blend);
    target.Layer.Fill(shape, fill, blur, blend);
    target.Layer.PaintBevel(shape, trim, blend);
    // Only sharp shapes that are painted normally extend the silhouette; erasing, inside and
    // blurred ones leave the group's edge as it was.
    if (target.Silhouette && blend == Blend::Over && blur == 0) target.Silhouette->Add(shape);
}

// Modifiers act one after another, so an "add" can fill in what an earlier "cut" removed. Their
// placement is relative to that of the shape, whose transform is already in the target.
void Painter::Combine(const Statement& modifier, const Variables& variables, const Target& target, float reach,
                      Field& shape) {
    static const std::map<std::string, void (Field::*)(const Field&)> kOperations = {
        {"add", &Field::Add}, {"cut", &Field::Cut}, {"keep", &Field::Keep}};
    Arguments line(modifier, variables);
    const auto operation = kOperations.find(line.Command());
    if (operation == kOperations.end()) line.Fail("only \"add\", \"cut\" and \"keep\" may follow a shape");
    const std::vector<glm::mat3> placements = ReadPlacements(line);
    const std::string kind = line.Word();
    const Outline outline = ReadShape(kind, line);
    line.RequireAllUsed();
    // The copies are united before the operation. Otherwise "keep" with two copies would leave
    // only where both overlap, not what lies in either.
    Field copies;
    for (const glm::mat3& placement : placements) {
        copies.Add(Measure(outline, {target.Layer, target.Transform * placement}, reach));
    }
    (shape.*operation->second)(copies);
}

// Draws the content at full strength onto an empty canvas and applies opacity and saturation to
// the result, so overlapping shapes in a half transparent group don't show through one another.
void Painter::DrawGroup(Arguments& line, const Target& target, const std::function<void(const Target&)>& drawContent) {
    const Blend blend = ReadBlend(line);
    const float opacity = line.Option("opacity", 100.0f) / 100;
    const float saturation = line.Option("saturation", 100.0f) / 100;
    const Trim trim = ReadTrim(line, {Vector2(0), Vector2(1)}, target);
    // Collecting the silhouette takes work for each shape, so it is done only if this group has
    // trim or an outer silhouette needs the shapes.
    const bool hasTrim = trim.Border || trim.Shadow || trim.Rim || trim.Shine || trim.Shade;

    Canvas content(_area);
    Field silhouette;
    const bool isOuterTraced = target.Silhouette && blend == Blend::Over;
    drawContent({content, target.Transform, hasTrim || isOuterTraced ? &silhouette : nullptr,
                 std::max(trim.Reach(), target.Reach)});
    content.PaintBevel(silhouette, trim, Blend::Inside);

    Canvas whole(_area);
    whole.PaintBehind(silhouette, trim, Blend::Over);
    // The content goes over the border and shadow, and only then is the saturation changed, so
    // that it affects them too.
    whole.Merge(content, 1, Blend::Over);
    if (saturation != 1) whole.Saturate(saturation);
    target.Layer.Merge(whole, opacity, blend);
    if (isOuterTraced) target.Silhouette->Add(silhouette);
}

// Takes the cell size, then options that give one-letter inks. Each line of the block is a row,
// its command being the letters; a '.' leaves its cell empty.
void Painter::DrawPixels(Arguments& line, const Statement& statement, const Variables& variables,
                         const Target& target) {
    const float cell = line.Number();
    const Variables inks = line.Options();
    // Cells overlap a little, or the background would show along the seams between them.
    const float overlap = 0.5f / target.Scale();
    for (size_t row = 0; row < statement.Block.size(); ++row) {
        Arguments rowLine(statement.Block[row], variables);
        const std::string& letters = rowLine.Command();
        for (size_t column = 0; column < letters.size(); ++column) {
            if (letters[column] == '.') continue;
            const auto ink = inks.find(letters.substr(column, 1));
            if (ink == inks.end()) rowLine.Fail(fmt::format("'{}' has no colour", letters[column]));
            const Vector2 centre =
                Vector2(column, row) - (Vector2(letters.size(), statement.Block.size()) - 1.0f) / 2.0f;
            const Field shape =
                Measure({{RoundedBox(centre * cell, Vector2(cell + 2 * overlap), 0)}}, target, target.Reach);
            target.Layer.Fill(shape, {{_palette.Read(ink->second, line).front()}}, 0, Blend::Over);
            if (target.Silhouette) target.Silhouette->Add(shape);
        }
    }
}

Field Painter::Measure(Outline outline, const Target& target, float reach) const {
    for (Contour& contour : outline.Contours) {
        for (Vector2& point : contour) point = target.Transform * Vector3(point, 1);
    }
    // Widths grow by the mean scale, so under "scale=4,1" they double while the points are
    // stretched unevenly.
    outline.Grow *= target.Scale();
    return {outline, reach, {-kOverscan, -kOverscan, _area.Width + 2 * kOverscan, _area.Height + 2 * kOverscan}};
}

// The paint maps pixels back to a unit square over the bounds, hence the inverse. The angle turns
// that square around its middle, and since it is read from the line here, fill and trim share it.
Paint Painter::ReadPaint(std::string_view text, Arguments& line, const Bounds& bounds, const Target& target) const {
    const glm::mat3 across = glm::scale(glm::translate(kIdentity, bounds.Min), bounds.Max - bounds.Min);
    const Vector2 middle{0.5f};
    const float angle = glm::radians(line.Option("angle", 0.0f));
    const glm::mat3 turned = glm::translate(glm::rotate(glm::translate(kIdentity, middle), angle), -middle);
    return {_palette.Read(text, line), glm::inverse(target.Transform * across * turned)};
}

Trim Painter::ReadTrim(Arguments& line, const Bounds& bounds, const Target& target) const {
    Trim trim;
    const auto read = [&](std::string_view option, std::optional<Trim::Band>& band) {
        const std::string text = line.Option(option, "");
        if (text.empty()) return;
        // Shadows have a third number in front, the drop; in "4,6,black" 6 is the blur. Size and
        // colour are therefore taken from the end of the list.
        const bool isShadow = &band == &trim.Shadow;
        const std::vector<std::string_view> parts = Split(text, ',');
        if (parts.size() != (isShadow ? 3 : 2)) {
            line.Fail(fmt::format("\"{}\" takes {}", option, isShadow ? "drop,blur,colour" : "width,colour"));
        }
        if (isShadow) trim.ShadowDrop = Round(line.ToNumber(parts.front()) * target.Scale());
        band = {line.ToNumber(parts[parts.size() - 2]) * target.Scale(), ReadPaint(parts.back(), line, bounds, target)};
    };
    read("outline", trim.Border);
    read("rim", trim.Rim);
    read("shine", trim.Shine);
    read("shade", trim.Shade);
    read("shadow", trim.Shadow);
    return trim;
}

}  // namespace tarnwick::compiler::pictures
