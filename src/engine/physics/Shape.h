#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace tarnwick::physics {

struct CollisionGeometry;

struct Bounds {
    Vector3 Min{0};
    Vector3 Max{0};

    bool Overlaps(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(Min, other.Max)) && glm::all(glm::lessThanEqual(other.Min, Max));
    }
    Bounds Grown(float margin) const { return {Min - margin, Max + margin}; }
    Bounds Swept(Vector3 motion) const { return {glm::min(Min, Min + motion), glm::max(Max, Max + motion)}; }
};

/// Where two shapes are nearest to each other.
struct Contact {
    /// On the shape that was asked; the normal points out of it.
    Vector3 Point{0};
    Vector3 Normal{0};
    /// Negative when they overlap.
    float Separation = 0;
    /// How far a sweep had travelled.
    float Travel = 0;
};

/// A placed solid, convex or made of many convex pieces. The only class that talks to the collision library.
/// A `probe` is always one convex piece.
class Shape {
public:
    Shape();
    Shape(const Shape&) = delete;
    ~Shape();

    void SetBox(Vector3 size, Vector3 center, Quaternion rotation);
    /// A height within the diameter makes a sphere, and a radius of 0 with it a point.
    void SetCapsule(float radius, float height, Vector3 center, Quaternion rotation = kNoRotation);
    void SetBlocks(const CollisionGeometry& geometry, Vector3 position, Quaternion rotation);
    /// Of a single piece.
    Vector3 Center() const;
    void SetCenter(Vector3 center);

    const Bounds& GetBounds() const { return _bounds; }

    /// The first place where `probe`, moved along the unit vector `direction`, comes within `gap`. A piece that it
    /// is that near to already stops it only if it moves nearer.
    std::optional<Contact> Sweep(const Shape& probe, Vector3 direction, float distance, float gap) const;
    /// Pieces that the ray starts in are passed over.
    std::optional<Contact> Raycast(Vector3 origin, Vector3 direction, float distance) const;
    /// The contact of the piece that is nearest to `probe`, or deepest in it, if that is within `gap`.
    std::optional<Contact> Nearest(const Shape& probe, float gap) const;

    /// The node placement that it was last fitted to.
    std::optional<std::uint32_t> FittedVersion;

private:
    struct Pieces;

    void UpdateBounds();

    std::unique_ptr<Pieces> _pieces;
    Bounds _bounds;
};

}  // namespace tarnwick::physics
