#pragma once

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/Interpolation.h"
#include "engine/scene/Layers.h"

namespace tarnwick::physics {

/// An upright capsule that goes where Move sends it: along walls, up steps and slopes, down them without leaving the
/// ground, and with the floor that it stands on. It has no gravity of its own.
///
/// Its node stands at the feet. Outside the physics steps the node is interpolated and eases over stairs; setting
/// its position teleports the body.
class CharacterBody : public CapsuleCollider {
public:
    CharacterBody();

    /// The highest ledge that it walks onto, in metres.
    float StepOffset = 0.55f;
    /// The steepest slope that it stands on, in degrees.
    float SlopeLimit = 50;
    LayerMask CollidesWith;

    /// Once per physics step. A motion that points away from the ground leaves it; any other follows the ground.
    /// Does nothing while the body is switched off.
    void Move(Vector3 motion);

    /// After the last move.
    bool IsGrounded() const { return _ground.has_value(); }
    /// Of the face that it stands on; up in the air.
    Vector3 GroundNormal() const { return _ground ? _ground->Normal : kUp; }
    /// What the last move really made, per second. A moving floor's share is not in it.
    Vector3 Velocity() const { return _velocity; }

private:
    friend class Physics;
    class Mover;

    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void EndStep() { _interpolation.EndStep(GetNode()); }
    void RideFloor();
    void ForgetMotionIfTeleported();

    Interpolation _interpolation;
    std::optional<Hit> _ground;
    /// Where the ground's node was when the body last kept up with it.
    Vector3 _floorPosition{0};
    Vector3 _velocity{0};
};

}  // namespace tarnwick::physics
