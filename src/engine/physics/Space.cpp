/*
 * Runs the world's collision queries over a flat list of colliders that it does not own. Each
 * query filters a collider first and only then brings its shape up to date, so those left out are
 * not refitted for it. Rays only report, while Move and PushOut also shift the caller's probe.
 * Those two share the half-skin gap for finding contacts and the whole skin as the distance to
 * restore.
 */
#include "engine/physics/Space.h"

#include "engine/physics/StaticCollider.h"
#include "engine/scene/Node.h"

namespace tarnwick::physics {
namespace {

/// A sweep finds what comes within half a skin and then backs off to a whole one. A body that slides along a wall
/// therefore passes the edges of the wall's other blocks without finding them.
constexpr float kContactGap = Space::kSkin / 2;
// Shorter motions have no dependable direction after the division by their length.
constexpr float kShortestMotion = 1e-6f;
/// Less than a body's radius, so that being pushed never takes it past the point where a wall pushes back.
constexpr float kLongestShove = 0.1f;
// Each round resolves only the nearest contact, so a corner between two walls can take several.
constexpr int kPushOutRounds = 4;

Hit ToHit(Collider& collider, const Contact& contact) {
    return {collider, contact.Point, contact.Normal, contact.Travel};
}

}  // namespace

// Without a mover no collider is left out for its node.
bool Filter::Accepts(const Collider& collider) const {
    if (!Layers.Contains(collider.GetNode().GetLayer())) return false;
    if ((collider.IsTrigger && !WantsTriggers) || (IsCharacter && !collider.BlocksCharacters)) return false;
    return !Mover || !collider.GetNode().IsWithin(*Mover);
}

void Space::Add(Collider& collider) {
    // Forces a fit at the next query, even if the node has not moved since the last one.
    collider._shape->FittedVersion.reset();
    _colliders.push_back(&collider);
}

void Space::Remove(Collider& collider) {
    std::erase(_colliders, &collider);
}

// Only the node's version is compared, so a change to the collider's own fields does not cause a
// fit here.
Shape& Space::ShapeOf(Collider& collider) {
    Shape& shape = *collider._shape;
    const std::uint32_t version = collider.GetNode().PlacementVersion();
    if (shape.FittedVersion != version) {
        collider.Fit(shape);
        shape.FittedVersion = version;
    }
    return shape;
}

std::vector<Hit> Space::RaycastAll(Vector3 origin, Vector3 direction, float distance, const Filter& filter) const {
    std::vector<Hit> hits;
    for (Collider* collider : _colliders) {
        if (!filter.Accepts(*collider)) continue;
        // Gives at most one hit per collider, its nearest.
        if (auto contact = ShapeOf(*collider).Raycast(origin, direction, distance)) {
            hits.push_back(ToHit(*collider, *contact));
        }
    }
    return hits;
}

std::optional<Hit> Space::Raycast(Vector3 origin, Vector3 direction, float distance, const Filter& filter) const {
    const std::vector<Hit> hits = RaycastAll(origin, direction, distance, filter);
    if (hits.empty()) return std::nullopt;
    return *std::ranges::min_element(hits, {}, &Hit::Distance);
}

std::optional<Hit> Space::Move(Shape& probe, Vector3 motion, const Filter& filter) const {
    const float length = glm::length(motion);
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > kShortestMotion)) return std::nullopt;
    const Vector3 direction = motion / length;

    std::optional<Hit> first;
    for (Collider* collider : _colliders) {
        if (!filter.Accepts(*collider)) continue;
        const float reach = first ? first->Distance : length;
        if (auto contact = ShapeOf(*collider).Sweep(probe, direction, reach, kContactGap)) {
            first = ToHit(*collider, *contact);
        }
    }
    if (first) {
        const float approach = -glm::dot(direction, first->Normal);
        // Backs off along the path until the clearance has grown from 0.005 to 0.01: by 0.005 head
        // on, by 0.01 at an approach of 0.5. Sweep drops motions that run along a surface, which
        // keeps the divisor above zero. The clamp stops the probe from being moved backwards.
        first->Distance = std::max(0.0f, first->Distance - (kSkin - kContactGap) / approach);
    }
    probe.SetCenter(probe.Center() + direction * (first ? first->Distance : length));
    return first;
}

void Space::PushOut(Shape& probe, const Filter& filter) const {
    // Acts within half a skin but restores a whole one: at a separation of 0.004 the push is
    // 0.006, which ends the contact for the next round. The result says whether there was one.
    const auto pushOutOf = [&probe](Collider& collider, float longest) {
        const auto contact = ShapeOf(collider).Nearest(probe, kContactGap);
        if (contact) probe.SetCenter(probe.Center() + contact->Normal * std::min(kSkin - contact->Separation, longest));
        return contact.has_value();
    };

    // The map has the last word.
    std::vector<Collider*> maps;
    for (Collider* collider : _colliders) {
        if (!filter.Accepts(*collider)) continue;
        if (dynamic_cast<StaticCollider*>(collider)) {
            maps.push_back(collider);
        } else {
            // At a separation of -0.5 the push would be 0.51 but is cut to 0.1, so a deep overlap
            // is resolved over several calls.
            pushOutOf(*collider, kLongestShove);
        }
    }
    for (Collider* map : maps) {
        // Uncapped, and ends early once nothing of the map is within half a skin.
        for (int round = 0; round < kPushOutRounds && pushOutOf(*map, std::numeric_limits<float>::max()); ++round) {
        }
    }
}

}  // namespace tarnwick::physics
