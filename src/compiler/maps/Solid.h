#pragma once

#include <limits>
#include <vector>

#include "engine/base/Math.h"

namespace tarnwick::compiler::maps {

/// Points nearer than this to a plane lie on it, in metres.
inline constexpr float kOnPlane = 0.002f;

struct Extent {
    Vector3 Min{std::numeric_limits<float>::max()};
    Vector3 Max{std::numeric_limits<float>::lowest()};

    void Add(Vector3 point) { Min = glm::min(Min, point), Max = glm::max(Max, point); }
    void Add(const Extent& other) { Min = glm::min(Min, other.Min), Max = glm::max(Max, other.Max); }
    bool IsEmpty() const { return Min.x > Max.x; }
    Vector3 Centre() const { return (Min + Max) * 0.5f; }
    Vector3 Size() const { return Max - Min; }
    Extent Grown(float margin) const { return {Min - margin, Max + margin}; }
    bool Touches(const Extent& other) const {
        return Min.x <= other.Max.x && Min.y <= other.Max.y && Min.z <= other.Max.z && other.Min.x <= Max.x &&
               other.Min.y <= Max.y && other.Min.z <= Max.z;
    }
    bool Contains(Vector3 point) const { return Touches({point, point}); }
};

struct Plane {
    Vector3 Normal;
    float Offset = 0;

    static Plane Through(Vector3 point, Vector3 normal);
    /// Positive on the side that the normal points to.
    float Distance(Vector3 point) const { return glm::dot(Normal, point) - Offset; }
    Plane Flipped() const { return {-Normal, -Offset}; }
    bool Matches(const Plane& other) const;
    /// Two unit vectors in the plane whose cross product is the normal. On a wall the first is level and points to
    /// the right of someone who faces it, and the second points down.
    std::pair<Vector3, Vector3> Axes() const;
};

/// Convex and flat, clockwise when seen from the front.
using Polygon = std::vector<Vector3>;

float Area(const Polygon& polygon);
Extent ExtentOf(const Polygon& polygon);
/// The part behind the plane; empty when nothing of it is clearly there.
Polygon Behind(const Polygon& polygon, const Plane& plane);

/// How a face is textured.
struct Finish {
    static constexpr int kUndrawn = -1;
    /// An index into the map's paints.
    int Paint = kUndrawn;
    /// A texture coordinate is the dot product of one of these with (x, y, z, 1).
    Vector4 U, V;

    Vector2 At(Vector3 point) const { return {glm::dot(U, Vector4(point, 1)), glm::dot(V, Vector4(point, 1))}; }
};

struct Face {
    maps::Plane Plane;
    maps::Finish Finish;
    Polygon Outline;
};

/// A convex piece of a map: what lies behind the planes of all its faces.
struct Solid {
    std::vector<Face> Faces;
    Extent Bounds;
    bool Collides = true;
    /// It is drawn all round, and so hides the faces within it.
    bool IsOpaque = true;
    bool CastsShadow = true;

    /// Works out the outlines and bounds from the planes, and drops the planes that cut nothing. `around` holds the
    /// result. False when no volume is left.
    bool Close(const Extent& around);
    void Transform(const Matrix& matrix);
    /// A negative margin asks for a point well inside.
    bool Contains(Vector3 point, float margin = 0) const;
    bool IsAlignedBox() const;
    std::vector<Vector3> Corners() const;
};

/// The convex pieces of `solid` outside `hole`. The hole's faces give the new faces their finish.
std::vector<Solid> Subtract(const Solid& solid, const Solid& hole);

}  // namespace tarnwick::compiler::maps
