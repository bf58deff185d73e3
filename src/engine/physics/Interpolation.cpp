/*
 * Place remembers what the node read after each write, and a later mismatch counts as a teleport
 * that restarts every position from the node.
 */
#include "engine/physics/Interpolation.h"

#include "engine/scene/Node.h"

namespace tarnwick::physics {

bool Interpolation::WasTeleported(const Node& node) const {
    // An empty _written differs from any position, so the first use adopts the node's.
    return _written != node.Position();
}

Vector3 Interpolation::Position(const Node& node) {
    if (WasTeleported(node)) {
        _written = _from = _to = _position = node.Position();
        _lag = Vector3(0);
    }
    return _position;
}

void Interpolation::MoveTo(Node& node, Vector3 position, Vector3 lag) {
    _position = position;
    _lag = lag;
    Place(node, position);
}

void Interpolation::Shift(Node& node, Vector3 offset) {
    // Position comes first, since after a teleport it resets _from and _to, which the offset is
    // then added to.
    _position = Position(node) + offset;
    _from += offset;
    _to += offset;
    Place(node, node.Position() + offset);
}

void Interpolation::EndStep(Node& node) {
    Place(node, Position(node));
    _from = std::exchange(_to, _position - _lag);
}

void Interpolation::Show(Node& node, float stepFraction) {
    if (!WasTeleported(node)) Place(node, Lerp(_from, _to, stepFraction));
}

void Interpolation::Place(Node& node, Vector3 position) {
    node.SetPosition(position);
    // Read back because WasTeleported compares exactly, and any rounding by the node would pass
    // for a teleport.
    _written = node.Position();
}

}  // namespace tarnwick::physics
