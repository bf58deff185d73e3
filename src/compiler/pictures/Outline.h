/// Flat shapes as runs of points. In a picture x is right and y is down; angles turn clockwise from straight up.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace tarnwick::compiler::pictures {

using Contour = std::vector<Vector2>;

/// Closed contours enclose what they wind around; open ones are lines. Either is then widened by Grow.
struct Outline {
    std::vector<Contour> Contours;
    bool IsClosed = true;
    float Grow = 0;
};

/// Smallest and largest corner. Empty until a point is added.
struct Bounds {
    Vector2 Min{1e9f}, Max{-1e9f};

    void Add(Vector2 point) { Min = glm::min(Min, point), Max = glm::max(Max, point); }
};
Bounds BoundsOf(const Outline& outline);

/// The unit vector at an angle.
Vector2 Heading(float degrees);
Contour Arc(Vector2 centre, Vector2 radii, float fromDegrees, float toDegrees);
Contour RoundedBox(Vector2 centre, Vector2 size, float radius);
/// Its first point is straight up. Equal radii give a regular polygon of twice that many corners.
Contour Star(Vector2 centre, int points, float outerRadius, float innerRadius);
/// Continues a contour along a Bézier curve, given the control points after its present end.
void AddCurve(Contour& contour, std::span<const Vector2> controls);

/// A glyph of the icon font, by its name there, in a square of that size around the origin. Throws for an unknown one.
Outline IconOutline(std::string_view name, float size);
/// A line in the game's bold face around the origin, with capitals of that height.
Outline TextOutline(std::string_view text, float height, float spacing);

}  // namespace tarnwick::compiler::pictures
