#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick::physics {

class Collider;
class Shape;

struct Hit {
    Handle<physics::Collider> Collider;
    Vector3 Point{0};
    /// Out of the collider that was hit.
    Vector3 Normal{0};
    /// How far the ray or the shape had travelled.
    float Distance = 0;
};

/// Implemented by a component, beside Component, to hear of the contacts of its own node. Reports come at the end of
/// a physics step, and go to the components on both sides.
///
/// A trigger notices character bodies, and solid colliders whose own node carries a RigidBody. A collider that is
/// switched off or destroyed leaves without an exit, and enters anew when it is back.
class ContactListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// Every step while they overlap, the first one included.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// A free RigidBody has begun to touch a solid collider. `hit.Collider` is the other side.
    virtual void OnCollisionEnter(const Hit& /*hit*/) {}

protected:
    ~ContactListener() = default;
};

/// How a surface treats a free body. A contact uses the means of both sides' friction and the larger bounciness.
struct Material {
    float DynamicFriction = 0.6f;
    float StaticFriction = 0.6f;
    /// The share of the approach speed that a bounce gives back.
    float Bounciness = 0;
};

/// A shape that follows its node (position, rotation and scale) on its node's layer. Queries find it where the node
/// is at that moment, so a collider on an animated bone is hit where it is drawn. It takes part while it is enabled.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Stops nothing, reports overlaps, and is invisible to queries that do not ask for triggers.
    bool IsTrigger = false;
    /// Off for hit boxes, which would shove a character about as they swing.
    bool BlocksCharacters = true;
    /// In the node's space.
    Vector3 Center{0};
    /// Authored as DynamicFriction, StaticFriction and Bounciness.
    physics::Material Material;

    /// Whether a point of the world lies in it. Works also while it is switched off.
    bool Contains(Vector3 point);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Space;

    /// Brings `shape` in line with the fields and the node.
    virtual void Fit(Shape& shape) const = 0;

    std::unique_ptr<Shape> _shape;
};

class BoxCollider : public Collider {
public:
    Vector3 Size{1};

private:
    void Describe(FieldTable& fields) override;
    void Fit(Shape& shape) const override;
};

class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

private:
    void Describe(FieldTable& fields) override;
    void Fit(Shape& shape) const override;
};

/// Along its node's y axis.
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    /// From tip to tip.
    float Height = 2;

protected:
    void Describe(FieldTable& fields) override;

private:
    void Fit(Shape& shape) const override;
};

}  // namespace tarnwick::physics
