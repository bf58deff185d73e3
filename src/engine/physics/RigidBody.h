#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Interpolation.h"
#include "engine/scene/Layers.h"

namespace tarnwick::physics {

class Space;

/// Moves its node under gravity and drag, and bounces and slides it off solid colliders, which it does not push.
/// Its shape is the first enabled solid collider on or below its node; without one it flies through everything.
/// Each step sweeps the whole way, so no speed tunnels. Setting the node's position teleports it.
class RigidBody : public Component {
public:
    /// Left to whoever moves the node, and at rest; triggers still notice it.
    bool IsKinematic = false;
    bool UseGravity = true;
    /// Otherwise a body with a SphereCollider rolls. No other shape is turned by a contact.
    bool FreezeRotation = false;
    /// The share of the speed that is lost per second.
    float Drag = 0;
    float AngularDrag = 0.05f;
    LayerMask CollidesWith;
    /// Metres per second.
    Vector3 Velocity{0};
    /// Degrees per second about the world's axes.
    Vector3 AngularVelocity{0};

private:
    friend class Physics;

    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Returns the contacts that began in this step.
    std::vector<Hit> Step(Space& space, float seconds);
    void Show(float stepFraction);
    Collider* FindShape() const;
    std::vector<Hit> Fly(Space& space, Collider& own, float seconds);
    void Rebound(const Collider& own, const Hit& hit);

    Interpolation _interpolation;
    std::vector<Handle<Collider>> _touching;
};

}  // namespace tarnwick::physics
