#pragma once

#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Layers.h"

namespace tarnwick::physics {

/// Which colliders a query looks at.
struct Filter {
    LayerMask Layers;
    bool WantsTriggers = false;
    /// The body that asks: colliders on and below its node are left out.
    const Node* Mover = nullptr;
    bool IsCharacter = false;

    bool Accepts(const Collider& collider) const;
};

/// The enabled colliders of a world. A map is one collider with a tree of its own and the rest are a few hundred
/// that move every frame, so they are kept in a plain list and fitted to their nodes only when a query needs them.
class Space {
public:
    /// Moving bodies keep this far from what they touch.
    static constexpr float kSkin = 0.01f;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    const std::vector<Collider*>& Colliders() const { return _colliders; }

    /// Up to date with its node.
    static Shape& ShapeOf(Collider& collider);
    /// Gives `shape` the collider's present form and place.
    static void Fit(const Collider& collider, Shape& shape) { collider.Fit(shape); }

    /// Unsorted. Directions are unit vectors.
    std::vector<Hit> RaycastAll(Vector3 origin, Vector3 direction, float distance, const Filter& filter) const;
    std::optional<Hit> Raycast(Vector3 origin, Vector3 direction, float distance, const Filter& filter) const;
    /// Moves `probe` by `motion`, or until it is a skin away from the first collider in its way, which it returns.
    std::optional<Hit> Move(Shape& probe, Vector3 motion, const Filter& filter) const;
    /// Moves `probe` out of what has got into its skin.
    void PushOut(Shape& probe, const Filter& filter) const;

private:
    std::vector<Collider*> _colliders;
};

}  // namespace tarnwick::physics
