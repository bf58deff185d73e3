/*
 * Builds the point runs that shapes are made of and measures their extent. Curved parts are
 * flattened here into short straight segments, so code that takes an Outline deals with points
 * alone. RoundedBox joins four results of Arc, and Arc and Star place their points with Heading.
 */
#include "compiler/pictures/Outline.h"

namespace tarnwick::compiler::pictures {
namespace {

constexpr float kDegreesPerSegment = 5;
constexpr int kSegmentsPerCurve = 10;

}  // namespace

Bounds BoundsOf(const Outline& outline) {
    Bounds bounds;
    for (const Contour& contour : outline.Contours) {
        for (const Vector2& point : contour) {
            // Grow widens a shape to both sides of its points, so it counts in both directions.
            bounds.Add(point - outline.Grow);
            bounds.Add(point + outline.Grow);
        }
    }
    return bounds;
}

Vector2 Heading(float degrees) {
    return {std::sin(glm::radians(degrees)), -std::cos(glm::radians(degrees))};
}

Contour Arc(Vector2 centre, Vector2 radii, float fromDegrees, float toDegrees) {
    constexpr float kLargeRadius = 100;
    const float step = kDegreesPerSegment / (radii.x > kLargeRadius ? 2 : 1);
    // A full circle gets 72 segments, or 144 when radii.x is above 100. At least one segment keeps
    // both end points of a tiny arc.
    const int segments = std::max(1, Round(std::abs(toDegrees - fromDegrees) / step));
    Contour contour;
    for (int i = 0; i <= segments; ++i) {
        contour.push_back(centre + radii * Heading(Lerp(fromDegrees, toDegrees, static_cast<float>(i) / segments)));
    }
    return contour;
}

Contour RoundedBox(Vector2 centre, Vector2 size, float radius) {
    // Caps the radius at half the shorter side, where the bends meet.
    radius = std::min({radius, size.x / 2, size.y / 2});
    Contour contour;
    for (const float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // The sign of the diagonal picks the corner: for angle 0, size 40 by 20 and radius 5 the
        // bend's centre lies at (15, -5) from the middle.
        const Vector2 corner = centre + glm::sign(Heading(angle + 45)) * (size / 2.0f - radius);
        const Contour bend = radius > 0 ? Arc(corner, Vector2(radius), angle, angle + 90) : Contour{corner};
        contour.insert(contour.end(), bend.begin(), bend.end());
    }
    return contour;
}

Contour Star(Vector2 centre, int points, float outerRadius, float innerRadius) {
    Contour contour;
    for (int i = 0; i < 2 * points; ++i) {
        contour.push_back(centre + (i % 2 ? innerRadius : outerRadius) * Heading(180.0f * i / points));
    }
    return contour;
}

// Needs a contour with at least one point, from which the curve starts.
void AddCurve(Contour& contour, std::span<const Vector2> controls) {
    const Vector2 start = contour.back();
    const int segments = controls.size() == 1 ? 1 : kSegmentsPerCurve;
    for (int i = 1; i <= segments; ++i) {
        Contour points{start};
        points.insert(points.end(), controls.begin(), controls.end());
        // De Casteljau's scheme: neighbours are blended until one point is left, which lies on the
        // curve.
        for (; points.size() > 1; points.pop_back()) {
            for (size_t k = 0; k + 1 < points.size(); ++k) {
                points[k] = Lerp(points[k], points[k + 1], static_cast<float>(i) / segments);
            }
        }
        contour.push_back(points.front());
    }
}

}  // namespace tarnwick::compiler::pictures
