/*
 * Builds convex solids out of planes that face outward. Two caps and a ring of sides are gathered
 * first, then Closed has Solid::Close work out the outlines. Ramp, Steps and Beam start from Box.
 */
#include "compiler/maps/Shapes.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace tarnwick::compiler::maps::shapes {

namespace {

constexpr float kStepHeight = 0.25f;

Vector3 Axis(int index) {
    Vector3 axis;
    axis[index] = 1;
    return axis;
}

Solid Capped(const Extent& box, int axis) {
    return {.Faces = {{Plane::Through(box.Min, -Axis(axis))}, {Plane::Through(box.Max, Axis(axis))}}};
}

/// Adds the side that touches the box's inscribed ellipse where `outward` points, leaning in by `taper`.
void AddSide(Solid& solid, const Extent& box, int axis, Vector3 outward, float taper) {
    // `foot` lies on the near cap. In a box scaled to -1..1 the normal brings the side in by 1 -
    // taper over the full length, so 0.5 ends at half the width. Dividing by `half` carries that
    // normal over to the real box.
    const Vector3 half = box.Size() / 2.0f;
    const Vector3 foot = box.Centre() + (outward - Axis(axis)) * half;
    solid.Faces.push_back({Plane::Through(foot, (outward + Axis(axis) * (1 - taper) / 2.0f) / half)});
}

Solid Closed(Solid solid, const Extent& box) {
    if (!solid.Close(box.Grown(glm::length(box.Size())))) solid.Faces.clear();
    return solid;
}

}  // namespace

Solid Box(const Extent& box, Vector2 taper) {
    Solid solid = Capped(box, 1);
    for (const float sign : {-1.0f, 1.0f}) {
        AddSide(solid, box, 1, kRight * sign, taper.x);
        AddSide(solid, box, 1, kForward * sign, taper.y);
    }
    return Closed(std::move(solid), box);
}

Solid Ramp(const Extent& box, Vector3 uphill) {
    Solid solid = Box(box);
    // The plane holds the bottom edge at the foot and the top edge at the head. Closing therefore
    // drops the top and the side at the foot, which leaves a wedge of five faces.
    solid.Faces.push_back({Plane::Through(box.Centre(), (kUp - uphill) / box.Size())});
    return Closed(std::move(solid), box);
}

std::vector<Solid> Steps(const Extent& box, Vector3 uphill) {
    const int axis = uphill.x != 0 ? 0 : 2;
    const int count = std::max(1, Round(box.Size().y / kStepHeight));
    const auto share = [count](float steps) { return steps / static_cast<float>(count); };
    const float foot = uphill[axis] > 0 ? box.Min[axis] : box.Max[axis];
    const float head = uphill[axis] > 0 ? box.Max[axis] : box.Min[axis];
    std::vector<Solid> steps;
    for (int i = 1; i <= count; ++i) {
        const float step = static_cast<float>(i);
        // With 4 steps, the second covers 3/8 to 5/8 of the way at 2/4 of the height, so the slope
        // meets the middle of its tread. Each column stands on the floor of the box.
        const float front = Lerp(foot, head, share(step - 0.5f)), back = Lerp(foot, head, share(step + 0.5f));
        Extent column = box;
        column.Min[axis] = std::min(front, back);
        column.Max[axis] = std::max(front, back);
        column.Max.y = Lerp(box.Min.y, box.Max.y, share(step));
        steps.push_back(Box(column));
    }
    return steps;
}

Solid Prism(const Extent& box, int axis, int sides, float taper) {
    Solid solid = Capped(box, axis);
    for (int i = 0; i < sides; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        // Four sides without taper give the box itself.
        AddSide(solid, box, axis, Axis((axis + 1) % 3) * std::cos(angle) + Axis((axis + 2) % 3) * std::sin(angle),
                taper);
    }
    return Closed(std::move(solid), box);
}

Solid Beam(Vector3 from, Vector3 to, float thickness) {
    const float half = thickness / 2;
    // Built along z from the origin, then turned, and only after that moved to `from`. Transform
    // needs the outlines that Box has made.
    Solid solid = Box({{-half, -half, 0}, {half, half, glm::distance(from, to)}});
    solid.Transform(glm::translate(Matrix(1), from) * glm::mat4_cast(LookRotation(to - from)));
    return solid;
}

}  // namespace tarnwick::compiler::maps::shapes
