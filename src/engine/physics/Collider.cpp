/*
 * A collider turns its fields and its node's transform into a Shape through Fit, which differs for
 * box, sphere, capsule and static geometry. Enabling one adds it to the world's Space. Disabling
 * goes back through Physics, so that whatever Physics remembers about the collider goes with it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Space.h"
#include "engine/physics/StaticCollider.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::physics {

TARNWICK_COMPONENT(BoxCollider);
TARNWICK_COMPONENT(SphereCollider);
TARNWICK_COMPONENT(CapsuleCollider);
TARNWICK_COMPONENT(StaticCollider);

Collider::Collider() : _shape(std::make_unique<Shape>()) {}

// Defined here because the header only declares Shape, and the unique_ptr needs the complete type
// to delete it.
Collider::~Collider() = default;

// Tests the point as a ball of 1 mm radius, so a point just outside the surface still counts as
// inside.
bool Collider::Contains(Vector3 point) {
    constexpr float kPointRadius = 1e-3f;
    if (!IsFinite(point)) return false;
    Shape probe;
    probe.SetCapsule(kPointRadius, 0, point);
    return Space::ShapeOf(*this).Nearest(probe, 0).has_value();
}

void Collider::Describe(FieldTable& fields) {
    fields("IsTrigger", IsTrigger);
    fields("BlocksCharacters", BlocksCharacters);
    fields("Center", Center);
    fields("DynamicFriction", Material.DynamicFriction);
    fields("StaticFriction", Material.StaticFriction);
    fields("Bounciness", Material.Bounciness);
}

void Collider::OnEnable() {
    GetWorld().Get<Physics>()._space->Add(*this);
}

void Collider::OnDisable() {
    // Physics also forgets the overlap pairs, which a direct removal from the space would leave
    // behind.
    GetWorld().Get<Physics>().Remove(*this);
}

void BoxCollider::Describe(FieldTable& fields) {
    Collider::Describe(fields);
    fields("Size", Size);
}

void BoxCollider::Fit(Shape& shape) const {
    const Node& node = GetNode();
    // A negative Size gives the same box as a positive one: (1, -2, 1) at scale 2 becomes (2, 4,
    // 2).
    shape.SetBox(glm::abs(Size) * node.WorldScale(), node.TransformPoint(Center), node.Rotation());
}

void SphereCollider::Describe(FieldTable& fields) {
    Collider::Describe(fields);
    fields("Radius", Radius);
}

void SphereCollider::Fit(Shape& shape) const {
    const Vector3 scale = GetNode().WorldScale();
    // A sphere stays round under uneven scale and takes the largest factor: Radius 0.5 at scale
    // (1, 2, 3) becomes 1.5.
    shape.SetCapsule(Radius * std::max({scale.x, scale.y, scale.z}), 0, GetNode().TransformPoint(Center));
}

void CapsuleCollider::Describe(FieldTable& fields) {
    Collider::Describe(fields);
    fields("Radius", Radius);
    fields("Height", Height);
}

void CapsuleCollider::Fit(Shape& shape) const {
    const Node& node = GetNode();
    const Vector3 scale = node.WorldScale();
    // The wider of x and z scales the radius, y the height: 0.5 and 2 at scale (2, 3, 1) become 1
    // and 6.
    shape.SetCapsule(Radius * std::max(scale.x, scale.z), Height * scale.y, node.TransformPoint(Center),
                     node.Rotation());
}

void StaticCollider::Describe(FieldTable& fields) {
    Collider::Describe(fields);
    fields("Geometry", Geometry);
}

void StaticCollider::Fit(Shape& shape) const {
    // Without Geometry the shape is left as it was. The node's scale is not handed on as a size.
    if (Geometry) shape.SetBlocks(*Geometry, GetNode().TransformPoint(Center), GetNode().Rotation());
}

}  // namespace tarnwick::physics
