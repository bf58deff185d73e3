#pragma once

#include "engine/base/Math.h"

namespace tarnwick {
class Node;
}

namespace tarnwick::physics {

/// Keeps a body's node at its simulated position during the physics steps, and between the last two steps for the
/// rest of the frame. A node that anyone else has moved was teleported, and the body carries on from there.
class Interpolation {
public:
    /// The simulated position.
    Vector3 Position(const Node& node);
    void BeginStep(Node& node);
    /// `lag` is how far behind `position` it is to be drawn.
    void MoveTo(Node& node, Vector3 position, Vector3 lag = Vector3(0));
    /// Moves past and present alike, so the shift shows at once.
    void Shift(Node& node, Vector3 offset);
    void Show(Node& node, float stepFraction);
    Vector3 Lag() const { return _lag; }
    bool WasTeleported(const Node& node) const;

private:
    void Place(Node& node, Vector3 position);

    Vector3 _position{0};
    Vector3 _lag{0};
    Vector3 _shownBefore{0};
    /// What the node read after the last write; none before the first.
    std::optional<Vector3> _written;
};

}  // namespace tarnwick::physics
