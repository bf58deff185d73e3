/*
 * Treats the local position, rotation and scale as the source and derives the world matrix from
 * them on demand. A local setter that changes a value marks the subtree stale, and WorldMatrix
 * rebuilds from the nearest fresh ancestor down. The world setters convert through the parent and
 * then use the local ones.
 */
#include "engine/scene/Node.h"

namespace tarnwick {

void Node::InvalidatePlacement() {
    // A stale node has a stale subtree already, so the walk can stop here. WorldMatrix keeps that
    // true by refreshing the parent before it clears the child's flag.
    if (std::exchange(_isPlacementStale, true)) return;
    for (const auto& child : _children) child->InvalidatePlacement();
}

void Node::SetLocalPosition(Vector3 position) {
    if (std::exchange(_position, position) != position) InvalidatePlacement();
}

void Node::SetLocalRotation(Quaternion rotation) {
    if (std::exchange(_rotation, rotation) != rotation) InvalidatePlacement();
}

void Node::SetLocalScale(Vector3 scale) {
    if (std::exchange(_scale, scale) != scale) InvalidatePlacement();
}

const Matrix& Node::WorldMatrix() const {
    if (_isPlacementStale) {
        Matrix local = glm::mat4_cast(_rotation);
        // Scaling the columns gives rotation times scale: an x scale of 2 makes the first column 2
        // long.
        for (int axis = 0; axis < 3; ++axis) local[axis] *= _scale[axis];
        local[3] = Vector4(_position, 1);
        _worldMatrix = _parent ? _parent->WorldMatrix() * local : local;
        _isPlacementStale = false;
        ++_placementVersion;
    }
    return _worldMatrix;
}

Quaternion Node::Rotation() const {
    // Composed from the rotations alone, since the matrix columns carry scale too.
    return _parent ? _parent->Rotation() * _rotation : _rotation;
}

Vector3 Node::WorldScale() const {
    const Matrix& matrix = WorldMatrix();
    return {glm::length(matrix[0]), glm::length(matrix[1]), glm::length(matrix[2])};
}

void Node::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quaternion rotation) {
    SetLocalRotation(glm::normalize(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation));
}

void Node::LookAt(Vector3 point, Vector3 up) {
    if (const Vector3 direction = Normalized(point - Position()); direction != Vector3(0)) {
        SetRotation(LookRotation(direction, up));
    }
}

Vector3 Node::InverseTransformPoint(Vector3 point) const {
    const Vector3 local = glm::inverse(glm::mat3(WorldMatrix())) * (point - Position());
    // A node that is scaled to nothing has no inverse.
    return IsFinite(local) ? local : Vector3(0);
}

}  // namespace tarnwick
