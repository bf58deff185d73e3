#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace tarnwick {
class Node;
}

namespace tarnwick::physics {

/// Keeps a body's simulated position, and shows its node between the last two steps. A node that anyone else has
/// moved was teleported, and the body carries on from there.
class Interpolation {
public:
    bool WasTeleported(const Node& node) const;
    /// The simulated position.
    Vector3 Position(const Node& node);
    /// `lag` is how far behind `position` it is to be drawn.
    void MoveTo(Node& node, Vector3 position, Vector3 lag = Vector3(0));
    Vector3 Lag() const { return _lag; }
    /// Moves past and present alike, so the shift shows at once.
    void Shift(Node& node, Vector3 offset);
    /// Once per step, after the moves. Leaves the node at the simulated position.
    void EndStep(Node& node);
    void Show(Node& node, float stepFraction);

private:
    void Place(Node& node, Vector3 position);

    Vector3 _position{0};
    Vector3 _lag{0};
    Vector3 _from{0};
    Vector3 _to{0};
    /// What the node read after the last write; none before the first.
    std::optional<Vector3> _written;
};

}  // namespace tarnwick::physics
