/*
 * Answers ray and sphere queries from the Space and takes the bodies through each physics step.
 * Characters that were teleported first lose their ground and speed; the step then settles the
 * characters, advances the rigid bodies and reports contacts; afterwards nodes are shown between
 * steps. Reports run listeners that may destroy anything, so the loops around them go over copies
 * and check handles again. _overlaps carries the trigger pairs from one step to the next, which
 * tells an enter from a stay.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/CharacterBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Space.h"

namespace tarnwick::physics {
namespace {

/// What "unlimited" comes to: longer than any map.
constexpr float kLongestQuery = 2000;

struct Reach {
    Vector3 Direction;
    float Distance;
};

std::optional<Reach> Prepare(const Ray& ray, float distance) {
    // Written as a negation so that a NaN distance is refused too; distance < 0 would let it
    // through.
    if (!IsFinite(ray.Origin) || !IsFinite(ray.Direction) || !(distance >= 0)) return std::nullopt;
    const Vector3 direction = Normalized(ray.Direction);
    if (direction == Vector3(0)) return std::nullopt;
    // Infinity passes the check above and comes down to 2000, while a distance of 50 stays 50.
    return Reach{direction, std::min(distance, kLongestQuery)};
}

std::vector<Hit> NearestFirst(std::vector<Hit> hits) {
    std::ranges::sort(hits, {}, &Hit::Distance);
    return hits;
}

/// A listener may add, switch off or destroy anything, the others on its node included.
void Tell(const Node& node, const std::function<void(ContactListener&)>& report) {
    // Collected before the first report, because a listener that adds or removes components would
    // upset a loop over the node's own list. The handles then show which listeners are still
    // there.
    std::vector<Handle<Component>> listeners;
    for (const auto& component : node.Components()) {
        if (dynamic_cast<ContactListener*>(component.get())) listeners.emplace_back(*component);
    }
    for (const auto& listener : listeners) {
        if (listener) RunGuarded([&] { report(dynamic_cast<ContactListener&>(*listener)); });
    }
}

bool IsPresent(const Handle<Collider>& collider) {
    return collider && collider->IsActiveAndEnabled();
}

template <class T>
std::vector<Handle<T>> Snapshot(const std::vector<T*>& components) {
    // The copy holds handles instead of raw pointers, so a body destroyed during the step reads as
    // null rather than dangling.
    return {components.begin(), components.end()};
}

}  // namespace

Physics::Physics(World& world) : _world(world), _space(std::make_unique<Space>()) {}

Physics::~Physics() = default;

std::optional<Hit> Physics::Raycast(const Ray& ray, float distance, LayerMask layers, Triggers triggers) {
    const auto reach = Prepare(ray, distance);
    if (!reach) return std::nullopt;
    return _space->Raycast(ray.Origin, reach->Direction, reach->Distance, {layers, triggers == Triggers::Hit});
}

std::vector<Hit> Physics::RaycastAll(const Ray& ray, float distance, LayerMask layers, Triggers triggers) {
    const auto reach = Prepare(ray, distance);
    if (!reach) return {};
    const Filter filter{layers, triggers == Triggers::Hit};
    return NearestFirst(_space->RaycastAll(ray.Origin, reach->Direction, reach->Distance, filter));
}

std::optional<Hit> Physics::Linecast(Vector3 from, Vector3 to, LayerMask layers) {
    // When both points are the same the direction is zero, and Prepare turns that into no hit.
    return Raycast({from, to - from}, glm::distance(from, to), layers);
}

std::vector<Hit> Physics::SphereCastAll(const Ray& ray, float radius, float distance, LayerMask layers,
                                        Triggers triggers) {
    const auto reach = Prepare(ray, distance);
    if (!reach || !std::isfinite(radius) || radius <= 0) return {};

    Shape sphere;
    sphere.SetCapsule(radius, 0, ray.Origin);
    const Filter filter{layers, triggers == Triggers::Hit};
    std::vector<Hit> hits;
    for (Collider* collider : _space->Colliders()) {
        if (!filter.Accepts(*collider)) continue;
        const Shape& shape = Space::ShapeOf(*collider);
        // What the sphere overlaps at the start is taken from Nearest; only the rest is swept
        // along the ray.
        auto contact = shape.Nearest(sphere, 0);
        if (!contact) contact = shape.Sweep(sphere, reach->Direction, reach->Distance, 0);
        if (contact) hits.push_back({collider, contact->Point, contact->Normal, contact->Travel});
    }
    return NearestFirst(std::move(hits));
}

void Physics::OnBeforePhysics() {
    for (CharacterBody* character : _characters) character->ForgetMotionIfTeleported();
}

void Physics::OnPhysicsStep() {
    // Puts the characters' nodes at their simulated positions before the rigid bodies move and
    // overlaps are sought, as shapes are found where their nodes are.
    for (CharacterBody* character : _characters) character->EndStep();
    for (const auto& body : Snapshot(_bodies)) {
        if (!body || !body->IsActiveAndEnabled()) continue;
        for (const Hit& hit : body->Step(*_space, static_cast<float>(Clock::kPhysicsStep))) {
            // Checked for each hit, since listeners told of an earlier one may have destroyed the
            // body or the next collider.
            if (body && hit.Collider) ReportCollision(*body, hit);
        }
    }
    ReportOverlaps();
}

void Physics::OnAfterPhysics() {
    const float fraction = _world.GetClock().StepFraction();
    for (CharacterBody* character : _characters) character->_interpolation.Show(character->GetNode(), fraction);
    for (RigidBody* body : _bodies) {
        // A kinematic body is not simulated, so its node is left where others put it.
        if (!body->IsKinematic) body->Show(fraction);
    }
}

/// Floors are moved by tweens, so their riders follow here, in the frame that draws both.
void Physics::OnAnimate() {
    for (CharacterBody* character : _characters) character->RideFloor();
}

void Physics::Remove(Collider& collider) {
    _space->Remove(collider);
    std::erase_if(_overlaps,
                  [&](const Overlap& pair) { return pair.Trigger == &collider || pair.Visitor == &collider; });
}

std::vector<Physics::Overlap> Physics::FindOverlaps() {
    std::vector<Collider*> visitors(_characters.begin(), _characters.end());
    // Adds the solid colliders on a rigid body's own node; those on child nodes are not visitors.
    for (const RigidBody* body : _bodies) {
        for (const auto& component : body->GetNode().Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (collider && !collider->IsTrigger && collider->IsActiveAndEnabled()) visitors.push_back(collider);
        }
    }

    std::vector<Overlap> overlaps;
    for (Collider* trigger : _space->Colliders()) {
        if (!trigger->IsTrigger) continue;
        const Shape& zone = Space::ShapeOf(*trigger);
        for (Collider* visitor : visitors) {
            if (!zone.Nearest(Space::ShapeOf(*visitor), 0)) continue;
            // A trigger that belongs to the visitor's own node hierarchy is left out, or a body
            // would keep setting off the triggers it carries.
            if (!trigger->GetNode().IsWithin(visitor->GetNode())) overlaps.push_back({trigger, visitor});
        }
    }
    return overlaps;
}

void Physics::ReportOverlaps() {
    // Tells both sides of a pair, the trigger's node first. Presence is checked anew before each
    // side and the other collider before each listener, so a listener that removes one of them
    // cuts the remaining reports short.
    const auto report = [](const Overlap& pair, void (ContactListener::*hook)(Collider&)) {
        for (const auto& [own, other] : {std::tie(pair.Trigger, pair.Visitor), std::tie(pair.Visitor, pair.Trigger)}) {
            if (!IsPresent(own) || !IsPresent(other)) return;
            Tell(own->GetNode(), [&](ContactListener& listener) {
                if (other) (listener.*hook)(*other);
            });
        }
    };
    const auto contains = [](const std::vector<Overlap>& list, const Overlap& pair) {
        return std::ranges::find(list, pair) != list.end();
    };

    const std::vector<Overlap> now = FindOverlaps();
    // Stored before any listener runs. A collider switched off by a listener is erased from
    // _overlaps by Remove, while the loops below go on over their own copies; the pair is then new
    // when it comes back.
    const std::vector<Overlap> before = std::exchange(_overlaps, now);
    // Exits go out before enters. With pairs A and B before and B and C now, A exits, B stays,
    // then C enters and stays.
    for (const Overlap& pair : before) {
        if (!contains(now, pair)) report(pair, &ContactListener::OnTriggerExit);
    }
    for (const Overlap& pair : now) {
        if (!contains(before, pair)) report(pair, &ContactListener::OnTriggerEnter);
        report(pair, &ContactListener::OnTriggerStay);
    }
}

void Physics::ReportCollision(RigidBody& body, const Hit& hit) {
    // Built before the first Tell, whose listeners may destroy the body. The normal is flipped to
    // point out of the body's collider, which is what the other side was hit by.
    const Hit mirrored{body.FindShape(), hit.Point, -hit.Normal, hit.Distance};
    Tell(body.GetNode(), [&](ContactListener& listener) { listener.OnCollisionEnter(hit); });
    // Either collider may be gone after the first round, and then the other side hears nothing.
    if (hit.Collider && mirrored.Collider) {
        Tell(hit.Collider->GetNode(), [&](ContactListener& listener) { listener.OnCollisionEnter(mirrored); });
    }
}

}  // namespace tarnwick::physics
