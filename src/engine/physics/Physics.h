#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

namespace tarnwick::physics {

class CharacterBody;
class RigidBody;
class Space;

inline constexpr Vector3 kGravity{0, -9.81f, 0};
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

enum class Triggers { Ignore, Hit };

struct Ray {
    Vector3 Origin{0};
    /// Of any length. Without one, or with a number that is not finite, nothing is hit.
    Vector3 Direction = kForward;
};

/// A world's colliders and bodies: `GetWorld().Get<physics::Physics>()`.
///
/// A ray does not hit a collider that it starts in. Lists hold each collider once, nearest first.
class Physics : public System {
public:
    explicit Physics(World& world);
    ~Physics() override;

    std::optional<Hit> Raycast(const Ray& ray, float distance = kUnlimited, LayerMask layers = {},
                               Triggers triggers = Triggers::Ignore);
    std::vector<Hit> RaycastAll(const Ray& ray, float distance = kUnlimited, LayerMask layers = {},
                                Triggers triggers = Triggers::Ignore);
    /// The first hit between two points.
    std::optional<Hit> Linecast(Vector3 from, Vector3 to, LayerMask layers = {});
    /// What a sphere touches on its way. What it overlaps where it starts is reported at distance 0.
    std::vector<Hit> SphereCastAll(const Ray& ray, float radius, float distance = kUnlimited, LayerMask layers = {},
                                   Triggers triggers = Triggers::Ignore);

private:
    friend class CharacterBody;
    friend class Collider;
    friend class RigidBody;

    struct Overlap {
        Handle<Collider> Trigger;
        Handle<Collider> Visitor;
        bool operator==(const Overlap&) const = default;
    };

    void OnBeforePhysics() override;
    void OnPhysicsStep() override;
    void OnAfterPhysics() override;
    void OnAnimate() override;
    void Remove(Collider& collider);
    std::vector<Overlap> FindOverlaps();
    void ReportOverlaps();
    void ReportCollision(RigidBody& body, const Hit& hit);

    World& _world;
    std::unique_ptr<Space> _space;
    std::vector<CharacterBody*> _characters;
    std::vector<RigidBody*> _bodies;
    std::vector<Overlap> _overlaps;
};

}  // namespace tarnwick::physics
