#include "engine/physics/RigidBody.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Space.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::physics {
namespace {

constexpr int kMostContactsPerStep = 4;
/// Metres per second. A slower approach does not bounce, so that a body comes to rest.
constexpr float kSlowestBounce = 1;
/// Metres per second. Static friction holds a body that slides no faster.
constexpr float kRestingSpeed = 0.2f;
/// Friction cannot stop a ball, only make it roll, and a solid one then has 5/7 of its speed left.
constexpr float kRollingShare = 2.0f / 7;

}  // namespace

TARNWICK_COMPONENT(RigidBody);

void RigidBody::Describe(FieldTable& fields) {
    fields("IsKinematic", IsKinematic);
    fields("UseGravity", UseGravity);
    fields("FreezeRotation", FreezeRotation);
    fields("Drag", Drag);
    fields("AngularDrag", AngularDrag);
    fields("CollidesWith", CollidesWith);
}

void RigidBody::OnEnable() {
    GetWorld().Get<Physics>()._bodies.push_back(this);
}

void RigidBody::OnDisable() {
    std::erase(GetWorld().Get<Physics>()._bodies, this);
    _touching.clear();
    _interpolation = {};
}

std::vector<Hit> RigidBody::Step(Space& space, float seconds) {
    if (IsKinematic || !IsFinite(Velocity) || !IsFinite(AngularVelocity)) {
        Velocity = AngularVelocity = Vector3(0);
        _touching.clear();
        _interpolation = {};
        return {};
    }

    if (UseGravity) Velocity += kGravity * seconds;
    Velocity *= Clamp01(1 - Drag * seconds);
    AngularVelocity *= Clamp01(1 - AngularDrag * seconds);

    Node& node = GetNode();
    std::vector<Hit> contacts;
    if (Collider* own = FindShape()) {
        contacts = Fly(space, *own, seconds);
    } else {
        _interpolation.MoveTo(node, _interpolation.Position(node) + Velocity * seconds);
    }
    _interpolation.EndStep(node);

    std::vector<Hit> begun;
    const auto before = std::exchange(_touching, {});
    for (const Hit& hit : contacts) {
        if (std::ranges::count(_touching, hit.Collider)) continue;
        _touching.push_back(hit.Collider);
        if (!std::ranges::count(before, hit.Collider)) begun.push_back(hit);
    }
    return begun;
}

/// Only balls are turned by contacts, and they collide alike at any angle, so turning is left to the frames.
void RigidBody::Show(float stepFraction) {
    Node& node = GetNode();
    _interpolation.Show(node, stepFraction);
    const Vector3 axis = Normalized(AngularVelocity);
    if (FreezeRotation || axis == Vector3(0)) return;
    node.SetRotation(glm::normalize(AngleAxis(glm::length(AngularVelocity) * DeltaTime(), axis) * node.Rotation()));
}

Collider* RigidBody::FindShape() const {
    for (Collider* collider : GetNode().GetComponentsInChildren<Collider>()) {
        if (!collider->IsTrigger && collider->IsActiveAndEnabled()) return collider;
    }
    return nullptr;
}

std::vector<Hit> RigidBody::Fly(Space& space, Collider& own, float seconds) {
    Node& node = GetNode();
    const Vector3 position = _interpolation.Position(node);
    Shape probe;
    Space::Fit(own, probe);
    const Vector3 offset = probe.Center() - node.Position();
    probe.SetCenter(position + offset);

    const Filter filter{.Layers = CollidesWith, .Mover = &node};
    std::vector<Hit> contacts;
    while (contacts.size() < kMostContactsPerStep) {
        const Vector3 motion = Velocity * seconds;
        const auto hit = space.Move(probe, motion, filter);
        if (!hit) break;
        contacts.push_back(*hit);
        seconds *= 1 - hit->Distance / glm::length(motion);
        Rebound(own, *hit);

        // A first touch is reported from where it happened, not from further along the rebound.
        if (!std::ranges::count(_touching, hit->Collider)) break;
    }
    if (contacts.empty()) {
        // At rest, one step's fall does not cross the skin, and the body still lies on what it lay on.
        for (const auto& other : _touching) {
            if (!other || !other->IsActiveAndEnabled()) continue;
            const auto contact = Space::ShapeOf(*other).Nearest(probe, Space::kSkin);
            if (!contact) continue;
            contacts.push_back({other, contact->Point, contact->Normal});
            probe.SetCenter(probe.Center() + contact->Normal * (Space::kSkin - contact->Separation));
            Rebound(own, contacts.back());
        }
    }
    _interpolation.MoveTo(node, probe.Center() - offset);
    return contacts;
}

void RigidBody::Rebound(const Collider& own, const Hit& hit) {
    const Material &mine = own.Material, &theirs = hit.Collider->Material;
    const float approach = -glm::dot(Velocity, hit.Normal);
    if (approach <= 0) return;
    const float bounce =
        approach > kSlowestBounce ? approach * Clamp01(std::max(mine.Bounciness, theirs.Bounciness)) : 0;

    Vector3 along = Velocity + hit.Normal * approach;
    const bool isResting = glm::length(along) < kRestingSpeed;
    const float friction =
        (isResting ? mine.StaticFriction + theirs.StaticFriction : mine.DynamicFriction + theirs.DynamicFriction) / 2;
    const float grip = friction * (approach + bounce);

    const auto* ball = FreezeRotation ? nullptr : dynamic_cast<const SphereCollider*>(&own);
    if (ball && ball->Radius > 0 && !isResting) {
        const Vector3 slip = along - glm::cross(glm::radians(AngularVelocity), hit.Normal) * ball->Radius;
        along = MoveTowards(along, along - slip * kRollingShare, grip);
        AngularVelocity = glm::degrees(glm::cross(hit.Normal, along) / ball->Radius);
    } else {
        along = MoveTowards(along, Vector3(0), grip);
        AngularVelocity = Vector3(0);
    }
    Velocity = along + hit.Normal * bounce;
}

}  // namespace tarnwick::physics
